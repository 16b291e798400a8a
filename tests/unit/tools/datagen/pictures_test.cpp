// The pictures as the demo decodes them: sizes, companions, and the
// properties their use asks for (seamless repeats, dark additive layers,
// open overlays, a colour of their own).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/unit/tools/datagen/data_file.h"

namespace testsupport {
namespace {

// Zero is excluded, since 0 & (0 - 1) is also 0; for example, 256 & 255 = 0 passes, while 384 &
// 383 = 256 fails.
bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian; the top byte is cast first so that shifting it by 24 stays unsigned.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

const uint8_t* Pixel(const dru_cImage& im, uint32_t x, uint32_t y) {
    // Rows are read as packed with no padding, so the stride is width times 3 (RGB) or 4 (RGBA).
    return im.GetPixels() + (static_cast<size_t>(y) * im.GetWidth() + x) * im.GetBytesPerPixel();
}

TEST(DataPictures, EveryPictureDecodesAtItsSizeWithACompanionOfTheSameSize) {
    for (const Request& r : SceneRequests()) {
        SCOPED_TRACE(r.picture);
        const std::vector<uint8_t> file = EntryBytes(r.picture);
        // 54 bytes is the 14-byte file header plus the 40-byte information header read below.
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(Le32(file, 14), 40u);              // the 40-byte information header
        EXPECT_EQ(file[28] | file[29] << 8, 24);      // 24 bits per pixel
        // Without a companion the decoder must give three bytes per pixel.
        const auto image = Decode(r.picture);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetFormat(), static_cast<uint32_t>(PIXEL_RGB));
        EXPECT_TRUE(PowerOfTwo(image->GetWidth()) && PowerOfTwo(image->GetHeight()));
        const std::string name = r.picture;
        // The font is not drawn full screen, yet it is 512 square; the font grid test reads it at
        // that size.
        if (r.fullScreen || name == "font.bmp") {
            EXPECT_EQ(image->GetWidth(), 512u);
            EXPECT_EQ(image->GetHeight(), 512u);
        } else if (name == "fake.bmp") {
            EXPECT_LE(image->GetWidth(), 16u);
        } else {
            EXPECT_EQ(image->GetWidth(), 256u);
            EXPECT_EQ(image->GetHeight(), 256u);
        }
        // An empty companion string has '\0' as its first character.
        if (!*r.companion) continue;
        const auto companion = Decode(r.companion);
        ASSERT_NE(companion, nullptr);
        EXPECT_EQ(companion->GetWidth(), image->GetWidth());
        EXPECT_EQ(companion->GetHeight(), image->GetHeight());
        // The pair together must decode as RGBA, which the overlay and colour tests depend on.
        const auto withAlpha = Decode(r.picture, r.companion);
        ASSERT_NE(withAlpha, nullptr);
        EXPECT_EQ(withAlpha->GetFormat(), static_cast<uint32_t>(PIXEL_RGBA));
    }
}

// Mean absolute step between neighbouring pixels across the wrap-around
// edge, against the same measure inside the picture. A texture that repeats
// on a model must not show its seam.
double MeanStep(const dru_cImage& im, bool acrossColumns, uint32_t a, uint32_t b) {
    double sum = 0;
    const uint32_t n = acrossColumns ? im.GetHeight() : im.GetWidth();
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* p = acrossColumns ? Pixel(im, a, i) : Pixel(im, i, a);
        const uint8_t* q = acrossColumns ? Pixel(im, b, i) : Pixel(im, i, b);
        // The bytes are promoted to int before subtracting, so the difference is signed and abs
        // sees, for example, |10 - 200| = 190.
        for (int c = 0; c < 3; ++c) sum += std::abs(p[c] - q[c]);
    }
    return sum / (3.0 * n);
}

TEST(DataPictures, RepeatingTexturesTileWithoutASeam) {
    struct Case {
        const char* name;
        bool vertical;  // repeats top to bottom as well as left to right
    };
    const Case cases[] = {
        {"text_tunnel.bmp", true}, {"text_synaspe.bmp", true}, {"flottewave.bmp", true},
        {"staticmetal.bmp", true}, {"texturepiece_2.bmp", true}, {"skin.bmp", true},
        {"cheveux.bmp", true},     {"plume.bmp", true},        {"super_ciel.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto im = Decode(c.name);
        ASSERT_NE(im, nullptr);
        const uint32_t w = im->GetWidth(), h = im->GetHeight();
        double inside = 0, insideRows = 0;
        // Each column step is divided by w - 1, so the sum is the mean over all w - 1 neighbouring
        // column pairs.
        for (uint32_t x = 1; x < w; ++x) inside += MeanStep(*im, true, x - 1, x) / (w - 1);
        for (uint32_t y = 1; y < h; ++y) insideRows += MeanStep(*im, false, y - 1, y) / (h - 1);
        // The wrap from the last column to the first may differ by up to twice the mean inside
        // plus 2 levels, so a nearly flat texture still passes with a seam of at most 2.
        EXPECT_LE(MeanStep(*im, true, w - 1, 0), 2.0 * inside + 2.0);
        // super_ciel.bmp is checked only left to right.
        if (c.vertical) {
            EXPECT_LE(MeanStep(*im, false, h - 1, 0), 2.0 * insideRows + 2.0);
        }
    }
}

TEST(DataPictures, AdditiveLayersStayDark) {
    const auto halo = Decode("halo.bmp");
    ASSERT_NE(halo, nullptr);
    int brightest = 0;
    double sum = 0;
    for (uint32_t y = 0; y < halo->GetHeight(); ++y)
        for (uint32_t x = 0; x < halo->GetWidth(); ++x)
            for (int c = 0; c < 3; ++c) {
                brightest = std::max<int>(brightest, Pixel(*halo, x, y)[c]);
                sum += Pixel(*halo, x, y)[c];
            }
    // Multiplying keeps the test in integers: 66 * b <= 510 allows at most 7 in any channel.
    EXPECT_LE(brightest * 66, 2 * 255);
    // The halo must not be entirely black.
    EXPECT_GT(sum, 0.0);

    const auto mask = Decode("screen_mask.bmp");
    ASSERT_NE(mask, nullptr);
    double centre = 0;
    const uint32_t w = mask->GetWidth(), h = mask->GetHeight();
    for (uint32_t y = h / 4; y < 3 * h / 4; ++y)
        for (uint32_t x = w / 4; x < 3 * w / 4; ++x)
            for (int c = 0; c < 3; ++c) centre += Pixel(*mask, x, y)[c];
    // The central half in each direction, (w/2) * (h/2) pixels, may average at most 8 per channel.
    EXPECT_LE(centre / (3.0 * (w / 2) * (h / 2)), 8.0);
}

// Overlays lie over a running scene: their middle is mostly see-through,
// their frame or lettering opaque.
TEST(DataPictures, OverlaysKeepTheirCentreOpen) {
    for (const Request& r : SceneRequests()) {
        // Only full-screen pictures with a companion count as overlays; font.bmp has a companion
        // but is skipped.
        if (!*r.companion || !r.fullScreen) continue;
        SCOPED_TRACE(r.picture);
        const auto im = Decode(r.picture, r.companion);
        ASSERT_NE(im, nullptr);
        const uint32_t w = im->GetWidth(), h = im->GetHeight();
        double centre = 0;
        int strongest = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                // Byte 3 is alpha, because a picture decoded with its companion is RGBA.
                const int a = Pixel(*im, x, y)[3];
                strongest = std::max(strongest, a);
                if (x >= w / 4 && x < 3 * w / 4 && y >= h / 4 && y < 3 * h / 4) centre += a;
            }
        // The mean alpha over the central quarter of the area must stay below 51.
        EXPECT_LT(centre / ((w / 2) * (h / 2)), 0.2 * 255);
        // At least one pixel, the frame or lettering, must be nearly opaque.
        EXPECT_GT(strongest, 200);
    }
}

// A test of a drawn frame tells the pictures apart by colour: every
// picture has a mean colour far from every other's.
TEST(DataPictures, EveryPictureHasAColourOfItsOwn) {
    struct Mean {
        std::string name;
        double rgb[3];
    };
    std::vector<Mean> means;
    for (const Request& r : SceneRequests()) {
        // An empty companion decodes the picture alone, as RGB.
        const auto im = Decode(r.picture, r.companion);
        ASSERT_NE(im, nullptr) << r.picture;
        Mean m{r.picture, {0, 0, 0}};
        double weight = 0;
        const uint32_t bpp = im->GetBytesPerPixel();
        for (uint32_t y = 0; y < im->GetHeight(); ++y)
            for (uint32_t x = 0; x < im->GetWidth(); ++x) {
                const uint8_t* p = Pixel(*im, x, y);
                // Overlays count where they are seen.
                const double a = bpp == 4 ? p[3] / 255.0 : 1.0;
                // An alpha-weighted mean: a transparent pixel adds nothing to the colour or to the
                // weight.
                for (int c = 0; c < 3; ++c) m.rgb[c] += p[c] * a;
                weight += a;
            }
        for (double& v : m.rgb) v /= weight;
        means.push_back(m);
    }
    for (size_t i = 0; i < means.size(); ++i)
        for (size_t j = i + 1; j < means.size(); ++j) {
            const double d = std::sqrt(std::pow(means[i].rgb[0] - means[j].rgb[0], 2) +
                                       std::pow(means[i].rgb[1] - means[j].rgb[1], 2) +
                                       std::pow(means[i].rgb[2] - means[j].rgb[2], 2));
            // Every pair is checked, 435 pairs for the 30 requests, and each must lie at least 20
            // apart as Euclidean distance in 0 to 255 RGB.
            EXPECT_GE(d, 20.0) << means[i].name << " and " << means[j].name;
        }
}

}  // namespace
}  // namespace testsupport
