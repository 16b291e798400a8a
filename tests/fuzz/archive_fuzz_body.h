#pragma once
// One fuzz input: the bytes of an archive file. Opens it, loads every entry
// (reading every byte handed out, so the sanitizers see a block shorter than
// its entry's size), releases and closes. Shared by the libFuzzer target and
// the unit test that replays the corpus.

#include <cstddef>
#include <cstdint>

namespace testsupport {

// Returns the sum of the bytes loaded, so the reads cannot be optimised away.
unsigned RunArchiveInput(const uint8_t* data, size_t size);

}  // namespace testsupport
