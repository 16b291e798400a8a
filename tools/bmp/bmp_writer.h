#pragma once
// Writes the BMP pictures the demo reads: a 14-byte file header, the 40-byte
// information header, bottom-up rows. Rows are written without the 4-byte
// alignment of standard files, as the demo's reader expects; for the sizes
// the data generator uses (widths a multiple of 4) the files are standard
// BMPs any viewer opens. Shared by the data generator and the tests.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::bmp {

// How 16-bit pixels are described: compression 0 (5-5-5 implied), or
// compression 3 with the 5-5-5 or 5-6-5 masks after the header.
enum class Bmp16 { Rgb555Plain, Rgb555Masks, Rgb565Masks };

// A 24-bit picture (or 32-bit with `bits` 32, the fourth byte from `pad`)
// from top-down red, green, blue bytes, width * height * 3 of them.
std::vector<uint8_t> WriteRgb(int width, int height, const uint8_t* rgbTopDown, int bits = 24,
                              uint8_t pad = 0);

// A 16-bit picture from top-down pixel words, width * height of them.
std::vector<uint8_t> Write16(int width, int height, const uint16_t* wordsTopDown, Bmp16 kind);

// Just the 54-byte headers with arbitrary values, for tests of the reader's
// refusals; `extra` more bytes of zeros follow.
std::vector<uint8_t> WriteHeader(int32_t width, int32_t height, uint16_t bits,
                                 uint32_t compression, size_t extra = 0);

}  // namespace tools::bmp
