#pragma once
// The fuzz targets' bodies: each takes one input and drives the code under
// test through everything it offers, reading every byte handed back so that
// the sanitizers see a block shorter than promised. A broken promise (an
// entry that loads as something else, a picture whose size and pixels
// disagree) aborts, as a crash does. Shared by the libFuzzer executables and
// the test that replays the reproducers and seeds in every build.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// The bytes of an archive file: opens it, loads every entry, loads again
// from the cache, releases every other entry and closes. True when the
// archive opened.
bool RunArchiveInput(const uint8_t* data, size_t size);

// A picture and its alpha companion, as SplitPictureInput describes: decodes
// the pair, then converts the result through every pixel format. True when
// the picture decoded.
bool RunPictureInput(const uint8_t* data, size_t size);

// One input of the picture target holds two files: a 32-bit little-endian
// length, that many bytes of picture (fewer when the input is shorter), and
// the companion in the rest. No rest means no companion.
struct PictureInput {
    std::vector<uint8_t> picture;
    std::vector<uint8_t> companion;
};
PictureInput SplitPictureInput(const uint8_t* data, size_t size);
std::vector<uint8_t> JoinPictureInput(const std::vector<uint8_t>& picture,
                                      const std::vector<uint8_t>& companion);

}  // namespace testsupport
