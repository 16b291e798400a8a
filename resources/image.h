#pragma once
// dru_cImage: one picture in memory, rows top-down and tightly packed, in one
// of four pixel formats; converts between them and loads BMP pictures (with
// an optional alpha companion) from named files, open files or memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Pixel format codes. Codes 0 to 3 are the only valid targets of Create and
// Convert; PIXEL_NONE marks an empty image.
enum : uint32_t {
    PIXEL_RGB555 = 0,  // 16-bit word, low byte first: red 14-10, green 9-5, blue 4-0
    PIXEL_RGB565 = 1,  // 16-bit word, low byte first: red 15-11, green 10-5, blue 4-0
    PIXEL_RGB = 2,     // bytes red, green, blue
    PIXEL_RGBA = 3,    // bytes red, green, blue, alpha (255 opaque)
    PIXEL_NONE = 4,
};

namespace resources {
// Bytes per pixel of the formats 0 to 3; 0 for anything else.
uint32_t PixelFormatBytes(uint32_t format);
}  // namespace resources

class dru_cImage {
public:
    dru_cImage();
    virtual ~dru_cImage();

    dru_cImage(const dru_cImage&) = delete;
    dru_cImage& operator=(const dru_cImage&) = delete;

    // Releases the pixels; the image becomes empty. Harmless when empty.
    virtual void Free();
    // A new width x height picture in `format`, every byte 0xFF. Refuses a
    // zero side, an invalid format and a buffer that does not fit in 32 bits,
    // keeping the current picture.
    virtual bool Create(uint32_t width, uint32_t height, uint32_t format);
    // Decodes a whole BMP file held in memory and, when given, a whole alpha
    // companion file whose brightness becomes the picture's alpha. Both are
    // borrowed for the call; each comes with its length in bytes, and nothing
    // past that length is read.
    virtual bool LoadFromMemory(const uint8_t* bmp, size_t bmpLength, const uint8_t* alphaBmp,
                                size_t alphaLength);
    // The same from two open files (the second may be null); they are read
    // whole from their start and neither closed nor rewound.
    virtual bool LoadFromFiles(FILE* file, FILE* alphaFile);
    // The same from files opened by name; alphaFileName may be null.
    virtual bool Load(const char* fileName, const char* alphaFileName);

    // Re-encodes the pixels in another format; size and row order stay.
    bool Convert(uint32_t format);

    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetBytesPerPixel() const { return bytesPerPixel; }
    uint8_t* GetPixels() const { return pixels.get(); }

protected:
    // The picture's byte count, or 0 when a side is 0, the format is invalid
    // or the count does not fit in 32 bits: the one size test every
    // allocation of pixels goes through.
    static uint32_t BufferBytes(uint32_t width, uint32_t height, uint32_t format);

    uint32_t width;
    uint32_t height;
    uint32_t bytesPerPixel;
    uint32_t format;
    std::unique_ptr<uint8_t[]> pixels;
};
