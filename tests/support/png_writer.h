#pragma once
// A minimal PNG encoder for tests and tools that want to leave a picture a
// person can look at (a rendered frame, a generated texture). 8-bit
// channels, no interlacing, one zlib stream; nothing else of the format.

#include <cstdint>
#include <string>

namespace testsupport {

// Writes `width` x `height` pixels, rows top-down and tightly packed, with
// `channels` bytes per pixel: 1 grey, 3 red-green-blue, 4 red-green-blue-alpha.
// False when the arguments are unusable or the file cannot be written.
bool WritePng(const char* path, uint32_t width, uint32_t height, const uint8_t* rgbaOrRgb,
              int channels);

// WritePng into the build folder, next to the binaries, where a person looks
// for the pictures the drawing tests leave.
bool WriteBuildPicture(const std::string& fileName, uint32_t width, uint32_t height,
                       const uint8_t* rgbaOrRgb, int channels);

}  // namespace testsupport
