// Costs of the picture path: decoding a 512 x 512 picture with its alpha
// companion, pixel-format conversions, texture upload with mipmaps, building
// the font's display lists, and frames per second of a full-screen picture
// with a line of text, windowed at 640 x 480.
// Usage: bench_pictures [seconds]

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kernel/kernel.h"
#include "resources/font.h"
#include "resources/image.h"
#include "resources/picture.h"
#include "resources/texture.h"
#include "tools/bmp/bmp_writer.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::MillisecondsSince;

// Times the picture path on synthetic 512 x 512 BMP pictures built in memory: image decoding and
// format conversions first, then, once the window gives a GL context, texture uploads and font
// list building, each averaged by Average. Upload figures are the texture load averages minus the
// matching decode averages. The kernel subclass then draws the uploaded picture and a text line
// each frame to count frames per second.
std::vector<uint8_t> Picture(int side, int seed) {
    std::vector<uint8_t> rgb(size_t(side) * side * 3);
    // Bytes wrap to 8 bits; the seed shifts the whole pattern, so seeds 1 and 2 give different
    // pictures (byte 0 is 7 and 14).
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 31 + seed * 7 + (i >> 9));
    return tools::bmp::WriteRgb(side, side, rgb.data());
}

// Each call of fn, averaged over `runs`, in milliseconds.
template <typename Fn>
double Average(int runs, Fn fn) {
    // One clock read around all runs, divided by runs, which must be positive.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < runs; ++i) fn();
    return MillisecondsSince(start) / runs;
}

class PictureKernel : public dru_cKernel {
public:
    dru_cTexture* background = nullptr;
    dru_cTexture* font = nullptr;
    void Render() override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const PictureParams params = {1, 1, 1, 1, 0, true};
        dru_cPicture().Draw(background, &params);
        font->Bind();
        PrintText(40, 200, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", 1, 24);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::vector<uint8_t> colour = Picture(512, 1), alpha = Picture(512, 2);

    dru_cImage image;
    const double decode = Average(100, [&] {
        image.LoadFromMemory(colour.data(), colour.size(), nullptr, 0);
    });
    const double decodeWithAlpha = Average(100, [&] {
        image.LoadFromMemory(colour.data(), colour.size(), alpha.data(), alpha.size());
    });
    std::printf("decode 512x512 24-bit: %.2f ms; with companion: %.2f ms\n", decode,
                decodeWithAlpha);
    // Conversions there and back, per direction.
    image.LoadFromMemory(colour.data(), colour.size(), nullptr, 0);
    // The image holds RGB from the load above, and each run ends back in RGB, so every run starts
    // from the same format.
    const double rgba = Average(100, [&] {
        image.Convert(PIXEL_RGBA);
        image.Convert(PIXEL_RGB);
    }) / 2;
    const double rgb565 = Average(100, [&] {
        image.Convert(PIXEL_RGB565);
        image.Convert(PIXEL_RGB);
    }) / 2;
    std::printf("convert 512x512: RGB <-> RGBA %.2f ms, RGB <-> 5-6-5 %.2f ms\n", rgba, rgb565);

    PictureKernel kernel;
    if (!kernel.Create("bench", 640, 480, -1, -1, -1)) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    dru_cTexture background, font;
    const double upload = Average(10, [&] {
        background.LoadFromMemory(colour.data(), colour.size(), nullptr, 0);
        // glFinish makes the clock include the GL work queued by the load, not just the calls.
        glFinish();
    }) - decode;
    const double uploadRgba = Average(10, [&] {
        font.LoadFromMemory(colour.data(), colour.size(), alpha.data(), alpha.size());
        glFinish();
    }) - decodeWithAlpha;
    const double fontLists = Average(5, [&] {
        CreateFontLists();
        glFinish();
        DeleteFontLists();
    });
    // Built again because the timing loop deleted its lists, and Render's PrintText needs them.
    CreateFontLists();
    std::printf("upload 512x512 with mipmaps: RGB %.2f ms, RGBA %.2f ms; font lists: %.2f ms\n",
                upload, uploadRgba, fontLists);

    kernel.background = &background;
    kernel.font = &font;
    // Ten untimed frames first, so the figure leaves out the first frames' start-up cost.
    for (int i = 0; i < 10; ++i) kernel.Update();
    const Clock::time_point start = Clock::now();
    long frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds) {
        kernel.Update();
        ++frames;
        // Checked after each frame, so the run can pass the requested seconds by up to one frame;
        // the rate uses this final elapsed.
        elapsed = MillisecondsSince(start) / 1000.0;
    }
    std::printf("full-screen picture + 43 characters: %.1f frames/s (%.3f ms/frame)\n",
                frames / elapsed, 1000.0 * elapsed / frames);
    // Fonts and textures are released before the window, while its context still exists.
    DeleteFontLists();
    background.Free();
    font.Free();
    kernel.DestroyDisplayWindow();
    return 0;
}
