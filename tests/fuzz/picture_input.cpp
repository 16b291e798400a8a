#include <algorithm>
#include <cstdlib>
#include <memory>

#include "resources/image.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace testsupport {

namespace {

// Each file in a heap block of exactly its length, so that a read one byte
// past either end is caught, not satisfied by the neighbouring file.
std::unique_ptr<uint8_t[]> ExactCopy(const std::vector<uint8_t>& bytes) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

volatile unsigned gSink;

// Reads every pixel byte, after checking the picture's size agrees with its
// format.
void ReadAll(const dru_cImage& image) {
    const uint32_t bpp = resources::PixelFormatBytes(image.GetFormat());
    if (image.GetPixels() == nullptr || image.GetWidth() == 0 || image.GetHeight() == 0 || bpp == 0 ||
        image.GetBytesPerPixel() != bpp) {
        std::abort();
    }
    const size_t bytes = size_t(image.GetWidth()) * image.GetHeight() * bpp;
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += image.GetPixels()[i];
    gSink = sum;
}

}  // namespace

PictureInput SplitPictureInput(const uint8_t* data, size_t size) {
    PictureInput input;
    if (size < 4) return input;
    const size_t declared = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 |
                            size_t(data[3]) << 24;
    const size_t pictureBytes = std::min(declared, size - 4);
    input.picture.assign(data + 4, data + 4 + pictureBytes);
    input.companion.assign(data + 4 + pictureBytes, data + size);
    return input;
}

std::vector<uint8_t> JoinPictureInput(const std::vector<uint8_t>& picture,
                                      const std::vector<uint8_t>& companion) {
    // Sized once and filled in place: g++ -O3 misreads appends to a short
    // vector as writes past its end.
    std::vector<uint8_t> bytes(4 + picture.size() + companion.size());
    const uint32_t n = uint32_t(picture.size());
    for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(n >> (8 * i));
    std::copy(picture.begin(), picture.end(), bytes.begin() + 4);
    std::copy(companion.begin(), companion.end(), bytes.begin() + 4 + std::ptrdiff_t(picture.size()));
    return bytes;
}

bool RunPictureInput(const uint8_t* data, size_t size) {
    const PictureInput input = SplitPictureInput(data, size);
    const std::unique_ptr<uint8_t[]> picture = ExactCopy(input.picture);
    const std::unique_ptr<uint8_t[]> companion = ExactCopy(input.companion);

    dru_cImage image;
    const bool hasCompanion = !input.companion.empty();
    if (!image.LoadFromMemory(picture.get(), input.picture.size(), hasCompanion ? companion.get() : nullptr,
                              input.companion.size())) {
        return false;
    }
    ReadAll(image);
    if (hasCompanion && image.GetFormat() != PIXEL_RGBA) std::abort();
    const uint32_t width = image.GetWidth(), height = image.GetHeight();
    for (uint32_t format : {PIXEL_RGB555, PIXEL_RGB565, PIXEL_RGB, PIXEL_RGBA, PIXEL_RGB}) {
        if (!image.Convert(format)) std::abort();
        if (image.GetFormat() != format || image.GetWidth() != width || image.GetHeight() != height)
            std::abort();
        ReadAll(image);
    }
    return true;
}

}  // namespace testsupport
