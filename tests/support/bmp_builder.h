#pragma once
// BmpBuilder: in-memory BMP fixtures for the picture tests, on top of the
// data generator's BMP writer, with the header patches and truncations the
// refusal tests need. `Exact()` hands out a heap copy of exactly the file's
// length, so that under AddressSanitizer a read one byte past the end of the
// picture is caught.

#include "tools/bmp/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

struct BmpBuilder {
    std::vector<uint8_t> bytes;

    // A 24-bit (or 32-bit, fourth byte `pad`) picture from top-down RGB bytes.
    static BmpBuilder Rgb(int width, int height, const std::vector<uint8_t>& rgbTopDown,
                          int bits = 24, uint8_t pad = 0) {
        return {tools::bmp::WriteRgb(width, height, rgbTopDown.data(), bits, pad)};
    }
    // A 16-bit picture from top-down words.
    static BmpBuilder Words(int width, int height, const std::vector<uint16_t>& wordsTopDown,
                            tools::bmp::Bmp16 kind) {
        return {tools::bmp::Write16(width, height, wordsTopDown.data(), kind)};
    }
    // One colour everywhere, 24-bit.
    static BmpBuilder Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
        // Sized once and filled in place: no growth on every pixel.
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        for (size_t i = 0; i < rgb.size(); i += 3) {
            rgb[i] = r;
            rgb[i + 1] = g;
            rgb[i + 2] = b;
        }
        return Rgb(width, height, rgb);
    }

    BmpBuilder& Patch16(size_t at, uint16_t v) {
        if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
        bytes[at] = uint8_t(v);
        bytes[at + 1] = uint8_t(v >> 8);
        return *this;
    }
    BmpBuilder& Patch32(size_t at, uint32_t v) {
        if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
        return *this;
    }
    BmpBuilder& Width(int32_t w) { return Patch32(18, uint32_t(w)); }
    BmpBuilder& Height(int32_t h) { return Patch32(22, uint32_t(h)); }
    BmpBuilder& Bits(uint16_t bits) { return Patch16(28, bits); }
    BmpBuilder& Compression(uint32_t c) { return Patch32(30, c); }
    BmpBuilder& Masks(uint32_t r, uint32_t g, uint32_t b) {
        return Patch32(54, r).Patch32(58, g).Patch32(62, b);
    }
    // Drops the last `n` bytes.
    BmpBuilder& CutBy(size_t n) {
        bytes.resize(n < bytes.size() ? bytes.size() - n : 0);
        return *this;
    }
    BmpBuilder& CutTo(size_t n) {
        if (n < bytes.size()) bytes.resize(n);
        return *this;
    }

    std::unique_ptr<uint8_t[]> Exact() const {
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        return copy;
    }
};

}  // namespace testsupport
