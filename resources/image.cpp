#include "resources/image.h"

#include "resources/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kFormatBytes[4] = {2, 2, 3, 4};

struct Rgba {
    uint8_t r, g, b, a;
};

// Widening keeps zeros in the low bits: a 5-bit 31 becomes 248, a 6-bit 63
// becomes 252.
template <uint32_t Format>
Rgba DecodePixel(const uint8_t* p) {
    if constexpr (Format == PIXEL_RGB555) {
        const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8;
        return {uint8_t((v >> 7) & 0xF8), uint8_t((v >> 2) & 0xF8), uint8_t((v & 0x1F) << 3), 255};
    } else if constexpr (Format == PIXEL_RGB565) {
        const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8;
        return {uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v & 0x1F) << 3), 255};
    } else if constexpr (Format == PIXEL_RGB) {
        return {p[0], p[1], p[2], 255};
    } else {
        return {p[0], p[1], p[2], p[3]};
    }
}

template <uint32_t Format>
void EncodePixel(const Rgba& c, uint8_t* p) {
    if constexpr (Format == PIXEL_RGB555 || Format == PIXEL_RGB565) {
        // Bit 15 of a 5-5-5 word is always written as 0.
        const uint32_t v = Format == PIXEL_RGB555
                               ? (uint32_t(c.r & 0xF8) << 7) | (uint32_t(c.g & 0xF8) << 2) |
                                     (uint32_t(c.b) >> 3)
                               : (uint32_t(c.r & 0xF8) << 8) | (uint32_t(c.g & 0xFC) << 3) |
                                     (uint32_t(c.b) >> 3);
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    } else {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        if constexpr (Format == PIXEL_RGBA) p[3] = c.a;
    }
}

// One loop per pair of formats, so that the per-pixel work has no branches.
template <uint32_t From, uint32_t To>
void ConvertPixels(const uint8_t* src, uint8_t* dst, size_t count) {
    for (size_t i = 0; i < count; ++i, src += kFormatBytes[From], dst += kFormatBytes[To])
        EncodePixel<To>(DecodePixel<From>(src), dst);
}

using ConvertFn = void (*)(const uint8_t*, uint8_t*, size_t);

template <uint32_t From>
constexpr ConvertFn ConvertFrom(uint32_t to) {
    switch (to) {
        case PIXEL_RGB555: return ConvertPixels<From, PIXEL_RGB555>;
        case PIXEL_RGB565: return ConvertPixels<From, PIXEL_RGB565>;
        case PIXEL_RGB: return ConvertPixels<From, PIXEL_RGB>;
        default: return ConvertPixels<From, PIXEL_RGBA>;
    }
}

ConvertFn Converter(uint32_t from, uint32_t to) {
    switch (from) {
        case PIXEL_RGB555: return ConvertFrom<PIXEL_RGB555>(to);
        case PIXEL_RGB565: return ConvertFrom<PIXEL_RGB565>(to);
        case PIXEL_RGB: return ConvertFrom<PIXEL_RGB>(to);
        default: return ConvertFrom<PIXEL_RGBA>(to);
    }
}

std::unique_ptr<uint8_t[]> Allocate(uint32_t bytes) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

// A whole open file read into memory, from its start; null when its size
// cannot be taken, is 0, or the read falls short.
std::unique_ptr<uint8_t[]> ReadWholeFile(FILE* file, size_t* length) {
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0 || size < 1) return nullptr;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    if (!bytes) return nullptr;
    if (std::fread(bytes.get(), static_cast<size_t>(size), 1, file) != 1) return nullptr;
    *length = static_cast<size_t>(size);
    return bytes;
}

// Alpha of the picture (RGBA) from the integer mean of red, green and blue of
// the companion (RGB) over the top-left area both cover; elsewhere the
// picture keeps alpha 255.
void ApplyCompanionAlpha(dru_cImage& picture, const dru_cImage& companion) {
    const uint32_t w = std::min(picture.GetWidth(), companion.GetWidth());
    const uint32_t h = std::min(picture.GetHeight(), companion.GetHeight());
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* dst = picture.GetPixels() + size_t{y} * picture.GetWidth() * 4;
        const uint8_t* src = companion.GetPixels() + size_t{y} * companion.GetWidth() * 3;
        for (uint32_t x = 0; x < w; ++x, dst += 4, src += 3)
            dst[3] = uint8_t((uint32_t{src[0]} + src[1] + src[2]) / 3);
    }
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

}  // namespace

uint32_t resources::PixelFormatBytes(uint32_t format) {
    return format < 4 ? kFormatBytes[format] : 0;
}

uint32_t dru_cImage::BufferBytes(uint32_t w, uint32_t h, uint32_t fmt) {
    const uint64_t bytes = uint64_t{w} * uint64_t{h} * resources::PixelFormatBytes(fmt);
    return bytes <= UINT32_MAX ? static_cast<uint32_t>(bytes) : 0;
}

dru_cImage::dru_cImage() : width(0), height(0), bytesPerPixel(0), format(PIXEL_NONE) {}

dru_cImage::~dru_cImage() { dru_cImage::Free(); }

void dru_cImage::Free() {
    pixels.reset();
    width = 0;
    height = 0;
    bytesPerPixel = 0;
    format = PIXEL_NONE;
}

bool dru_cImage::Create(uint32_t newWidth, uint32_t newHeight, uint32_t newFormat) {
    const uint32_t bytes = BufferBytes(newWidth, newHeight, newFormat);
    if (bytes == 0) return false;
    Free();
    pixels = Allocate(bytes);
    if (!pixels) return false;
    std::memset(pixels.get(), 0xFF, bytes);
    bytesPerPixel = kFormatBytes[newFormat];
    format = newFormat;
    width = newWidth;
    height = newHeight;
    return true;
}

bool dru_cImage::Convert(uint32_t target) {
    if (!pixels || target >= PIXEL_NONE) return false;
    if (target == format) return true;
    const uint32_t bytes = BufferBytes(width, height, target);
    if (bytes == 0) return false;
    std::unique_ptr<uint8_t[]> converted = Allocate(bytes);
    if (!converted) return false;
    Converter(format, target)(pixels.get(), converted.get(), size_t{width} * height);
    pixels = std::move(converted);
    bytesPerPixel = kFormatBytes[target];
    format = target;
    return true;
}

bool dru_cImage::Load(const char* fileName, const char* alphaFileName) {
    if (!fileName) return false;
    FileHandle file(std::fopen(fileName, "rb"));
    if (!file) return false;
    FileHandle alphaFile;
    if (alphaFileName) {
        alphaFile.reset(std::fopen(alphaFileName, "rb"));
        if (!alphaFile) return false;
    }
    Free();
    const bool result = LoadFromFiles(file.get(), alphaFile.get());
    // The companion is closed before the picture.
    alphaFile.reset();
    return result;
}

bool dru_cImage::LoadFromFiles(FILE* file, FILE* alphaFile) {
    if (!file) return false;
    size_t length = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadWholeFile(file, &length);
    if (!bytes) return false;
    Free();
    // A companion that cannot be sized or read whole is left out; the
    // picture is decoded without it.
    size_t alphaLength = 0;
    std::unique_ptr<uint8_t[]> alphaBytes;
    if (alphaFile) alphaBytes = ReadWholeFile(alphaFile, &alphaLength);
    return dru_cImage::LoadFromMemory(bytes.get(), length, alphaBytes.get(), alphaLength);
}

bool dru_cImage::LoadFromMemory(const uint8_t* bmp, size_t bmpLength, const uint8_t* alphaBmp,
                                size_t alphaLength) {
    if (!bmp) return false;
    Free();

    dru_cBmpReader reader;
    if (!reader.Attach(bmp, bmpLength)) return false;
    int32_t w = 0, h = 0;
    if (!reader.GetSize(&w, &h)) return false;
    uint32_t fmt = PIXEL_NONE;
    const uint32_t b = reader.GetFormat(&fmt);
    if (b == 0) return false;
    // The reader has checked that the sides are positive and the picture fits
    // in 32 bits; its rows lie within the file, so this allocation is bounded
    // by the file's own length.
    const uint32_t bytes = BufferBytes(uint32_t(w), uint32_t(h), fmt);
    if (bytes == 0) return false;
    std::unique_ptr<uint8_t[]> buffer = Allocate(bytes);
    if (!buffer) return false;
    const size_t rowBytes = size_t(uint32_t(w)) * b;
    for (uint32_t r = 0; r < uint32_t(h); ++r)
        if (!reader.ReadRow(r, buffer.get() + r * rowBytes)) return false;
    width = uint32_t(w);
    height = uint32_t(h);
    bytesPerPixel = b;
    format = fmt;
    pixels = std::move(buffer);

    if (!alphaBmp) return true;
    dru_cImage companion;
    if (!companion.dru_cImage::LoadFromMemory(alphaBmp, alphaLength, nullptr, 0)) return false;
    // Both conversions are made, the picture's also when the companion's failed.
    const bool companionRgb = companion.Convert(PIXEL_RGB);
    const bool pictureRgba = Convert(PIXEL_RGBA);
    if (!companionRgb || !pictureRgba) return false;
    ApplyCompanionAlpha(*this, companion);
    return true;
}
