/*
 * Turns the floating-point Canvas and Mask buffers into the byte form of a Picture. Both store
 * pixels row-major at index y * width + x, and writes through Add and reads through Get that fall
 * outside the buffer are ignored or read as zero. Conversion clamps each value to 0..1 and scales
 * it to a byte.
 */
#include "tools/datagen/image.h"

#include <algorithm>
#include <cmath>

namespace tools::datagen {

namespace {
// Clamps, then rounds to nearest, so 0.5 gives 128 (127.5 rounds up) and 1.3 gives 255.
uint8_t Quantise(float v) {
    const float c = std::min(1.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height) {}

void Canvas::Add(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color& p = At(x, y);
    p = p + c;
}

std::vector<uint8_t> Canvas::ToRgb8() const {
    std::vector<uint8_t> out(px_.size() * 3);
    for (size_t i = 0; i < px_.size(); ++i) {
        out[i * 3 + 0] = Quantise(px_[i].r);
        out[i * 3 + 1] = Quantise(px_[i].g);
        out[i * 3 + 2] = Quantise(px_[i].b);
    }
    return out;
}

Mask::Mask(int width, int height)
    : width_(width), height_(height), v_(static_cast<size_t>(width) * height, 0.0f) {}

float Mask::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return At(x, y);
}

std::vector<uint8_t> Mask::ToGrey8() const {
    std::vector<uint8_t> out(v_.size() * 3);
    // Each coverage value fills all three channels, so a mask yields the same
    // three-bytes-per-pixel layout as a colour picture.
    for (size_t i = 0; i < v_.size(); ++i) out[i * 3] = out[i * 3 + 1] = out[i * 3 + 2] = Quantise(v_[i]);
    return out;
}

Picture MakePicture(const std::string& name, const Canvas& c) {
    return Picture{name, c.Width(), c.Height(), c.ToRgb8()};
}

Picture MakePicture(const std::string& name, const Mask& m) {
    return Picture{name, m.Width(), m.Height(), m.ToGrey8()};
}

}  // namespace tools::datagen
