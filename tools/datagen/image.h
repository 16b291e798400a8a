#pragma once
// Floating-point RGB and coverage buffers that the picture generators paint
// into, and the 8-bit form that goes into the BMP files.

#include <cstdint>
#include <string>
#include <vector>

namespace tools::datagen {

struct Color {
    float r = 0, g = 0, b = 0;
};

inline Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
// 0xRRGGBB to a colour, for palettes written as designers write them.
inline Color Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f};
}

// A picture being painted: colours in 0..1 (values outside are clamped when
// the picture is quantised), rows top-down.
class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Color& At(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
    const Color& At(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }
    // Adds `c` to the pixel; out-of-range pixels are ignored so shapes may
    // run off the edge.
    void Add(int x, int y, Color c);
    // Top-down red, green, blue bytes, rounded and clamped.
    std::vector<uint8_t> ToRgb8() const;

private:
    int width_, height_;
    std::vector<Color> px_;
};

// Single-channel coverage (alpha masks, lettering), 0..1, rows top-down.
class Mask {
public:
    Mask(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    float& At(int x, int y) { return v_[static_cast<size_t>(y) * width_ + x]; }
    float At(int x, int y) const { return v_[static_cast<size_t>(y) * width_ + x]; }
    // Clamped read: zero outside the mask.
    float Get(int x, int y) const;
    // Grey picture bytes (the form an alpha companion takes).
    std::vector<uint8_t> ToGrey8() const;

private:
    int width_, height_;
    std::vector<float> v_;
};

// One finished picture: a name in the archive and top-down RGB bytes.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Picture MakePicture(const std::string& name, const Canvas& c);
Picture MakePicture(const std::string& name, const Mask& m);

}  // namespace tools::datagen
