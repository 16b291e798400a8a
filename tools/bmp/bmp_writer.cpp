#include "tools/bmp/bmp_writer.h"

#include <cstring>

namespace tools::bmp {

namespace {
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// File header and information header; `dataOffset` bytes precede the rows.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            size_t dataOffset, size_t dataBytes) {
    std::vector<uint8_t> b(dataOffset + dataBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(dataOffset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 30, compression);
    Put32(b, 34, static_cast<uint32_t>(dataBytes));
    Put32(b, 38, 2835);  // 72 dpi
    Put32(b, 42, 2835);
    return b;
}
}  // namespace

std::vector<uint8_t> WriteRgb(int width, int height, const uint8_t* rgb, int bits, uint8_t pad) {
    const size_t bpp = bits == 32 ? 4 : 3;
    const size_t row = static_cast<size_t>(width) * bpp;
    std::vector<uint8_t> b = Header(width, height, static_cast<uint16_t>(bpp * 8), 0, 54,
                                    row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Bottom-up: the file's first row is the picture's bottom row.
        uint8_t* dst = b.data() + 54 + static_cast<size_t>(height - 1 - y) * row;
        const uint8_t* src = rgb + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, dst += bpp, src += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            if (bpp == 4) dst[3] = pad;
        }
    }
    return b;
}

std::vector<uint8_t> Write16(int width, int height, const uint16_t* words, Bmp16 kind) {
    const size_t row = static_cast<size_t>(width) * 2;
    const bool masks = kind != Bmp16::Rgb555Plain;
    // The 5-6-5 pictures carry four masks after the header, so their pixels
    // start at 70; the 5-5-5 ones with masks start at 54 like the rest.
    const size_t offset = kind == Bmp16::Rgb565Masks ? 70 : 54;
    std::vector<uint8_t> b = Header(width, height, 16, masks ? 3 : 0, offset,
                                    row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = b.data() + offset + static_cast<size_t>(height - 1 - y) * row;
        for (int x = 0; x < width; ++x) {
            const uint16_t w = words[static_cast<size_t>(y) * width + x];
            dst[2 * x] = static_cast<uint8_t>(w);
            dst[2 * x + 1] = static_cast<uint8_t>(w >> 8);
        }
    }
    if (masks) {
        // Masks stand at 54..69. Written last: in a 5-5-5 picture with masks the
        // reader takes pixels from 54 too, so the masks are its first pixels.
        std::vector<uint8_t> m(16, 0);
        const bool six = kind == Bmp16::Rgb565Masks;
        Put32(m, 0, six ? 0xF800 : 0x7C00);
        Put32(m, 4, six ? 0x7E0 : 0x3E0);
        Put32(m, 8, 0x1F);
        if (b.size() < 70) b.resize(70, 0);
        std::memcpy(b.data() + 54, m.data(), 16);
    }
    return b;
}

std::vector<uint8_t> WriteHeader(int32_t width, int32_t height, uint16_t bits,
                                 uint32_t compression, size_t extra) {
    return Header(width, height, bits, compression, 54, extra);
}

}  // namespace tools::bmp
