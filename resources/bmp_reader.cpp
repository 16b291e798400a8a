#include "resources/bmp_reader.h"

#include "resources/image.h"

#include <cstring>

namespace {

// Offsets of the fields the reader uses; everything else in the headers is
// ignored, including the file header's offset of the pixel data.
constexpr size_t kHeaderBytes = 54;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kBitsAt = 28;
constexpr size_t kCompressionAt = 30;
constexpr size_t kRedMaskAt = 54;
constexpr size_t kGreenMaskAt = 58;
constexpr size_t kBlueMaskAt = 62;
constexpr size_t kMasksEnd = 66;
// 5-6-5 pictures keep their pixels after four 32-bit masks; all others,
// 5-5-5 pictures with masks included, start right after the header.
constexpr uint32_t kPixelsAt = 54;
constexpr uint32_t kPixelsAfterMasksAt = 70;

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

dru_cBmpReader::dru_cBmpReader() : bmp(nullptr), length(0) {}

dru_cBmpReader::~dru_cBmpReader() {}

bool dru_cBmpReader::Attach(const uint8_t* data, size_t dataLength) {
    bmp = nullptr;
    length = 0;
    if (!data || dataLength < kHeaderBytes || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t compression = Read32(data + kCompressionAt);
    if (compression != kCompressionNone && compression != kCompressionBitFields) return false;
    bmp = data;
    length = dataLength;
    return true;
}

uint32_t dru_cBmpReader::StoredBytesPerPixel() const {
    switch (Read16(bmp + kBitsAt)) {
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

uint32_t dru_cBmpReader::DataStart() const {
    if (Read16(bmp + kBitsAt) == 16 && Read32(bmp + kCompressionAt) == kCompressionBitFields &&
        length >= kMasksEnd && Read32(bmp + kGreenMaskAt) == 0x7E0)
        return kPixelsAfterMasksAt;
    return kPixelsAt;
}

bool dru_cBmpReader::IsSupported() const {
    if (!bmp) return false;
    const uint32_t stored = StoredBytesPerPixel();
    if (stored == 0) return false;
    // Negative heights (top-down files) and empty pictures are refused.
    const int32_t w = static_cast<int32_t>(Read32(bmp + kWidthAt));
    const int32_t h = static_cast<int32_t>(Read32(bmp + kHeightAt));
    if (w <= 0 || h <= 0) return false;
    // Sizes in 64 bits: a decoded picture must fit in 32 bits, and every
    // stored row must lie within the attached bytes.
    const uint64_t pixelCount = uint64_t(uint32_t(w)) * uint64_t(uint32_t(h));
    const uint64_t decodedBytes = pixelCount * (stored == 2 ? 2u : 3u);
    if (decodedBytes > UINT32_MAX) return false;
    const uint64_t storedBytes = pixelCount * stored;
    const uint64_t start = DataStart();
    return start <= length && storedBytes <= length - start;
}

bool dru_cBmpReader::GetSize(int32_t* width, int32_t* height) {
    if (!bmp) return false;
    if (width) *width = static_cast<int32_t>(Read32(bmp + kWidthAt));
    if (height) *height = static_cast<int32_t>(Read32(bmp + kHeightAt));
    return IsSupported();
}

uint32_t dru_cBmpReader::GetFormat(uint32_t* format) {
    if (!IsSupported()) return 0;
    if (StoredBytesPerPixel() != 2) {
        if (format) *format = PIXEL_RGB;
        return 3;
    }
    uint32_t found = PIXEL_RGB555;
    if (Read32(bmp + kCompressionAt) == kCompressionBitFields) {
        if (length < kMasksEnd) return 0;
        const uint32_t red = Read32(bmp + kRedMaskAt);
        const uint32_t green = Read32(bmp + kGreenMaskAt);
        const uint32_t blue = Read32(bmp + kBlueMaskAt);
        if (blue != 0x1F) return 0;
        if (green == 0x3E0 && red == 0x7C00)
            found = PIXEL_RGB555;
        else if (green == 0x7E0 && red == 0xF800)
            found = PIXEL_RGB565;
        else
            return 0;
    }
    if (format) *format = found;
    return 2;
}

bool dru_cBmpReader::ReadRow(uint32_t row, uint8_t* dst) {
    if (!IsSupported() || !dst) return false;
    const uint32_t w = Read32(bmp + kWidthAt);
    const uint32_t h = Read32(bmp + kHeightAt);
    if (row >= h) return false;
    const uint32_t stored = StoredBytesPerPixel();
    // Rows are stored bottom-up and packed without 4-byte alignment.
    const uint64_t rowBytes = uint64_t{w} * stored;
    const uint8_t* src = bmp + DataStart() + uint64_t{h - 1 - row} * rowBytes;
    if (stored == 2) {
        std::memcpy(dst, src, static_cast<size_t>(rowBytes));
        return true;
    }
    // Blue, green, red (and a fourth byte that is dropped) become red, green, blue.
    for (uint32_t x = 0; x < w; ++x, src += stored, dst += 3) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
    return true;
}
