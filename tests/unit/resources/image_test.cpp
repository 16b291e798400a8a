// Pixel-format conversions, Create, and loading pictures from files.

#include "resources/image.h"
#include "tests/support/bmp_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testsupport::BmpBuilder;

std::vector<uint8_t> PixelsOf(const dru_cImage& image) {
    // Width is widened to size_t before the multiplications, so the byte count cannot wrap in
    // 32-bit arithmetic even for large pictures.
    const size_t n = size_t{image.GetWidth()} * image.GetHeight() * image.GetBytesPerPixel();
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + n);
}

// A 2 x 1 image in `format` holding `bytes`.
void Fill(dru_cImage& image, uint32_t format, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(image.Create(2, 1, format));
    // Checks that `bytes` is exactly two pixels in the new format before the memcpy, so the copy
    // never runs past the buffer Create made.
    ASSERT_EQ(bytes.size(), 2u * image.GetBytesPerPixel());
    std::memcpy(image.GetPixels(), bytes.data(), bytes.size());
}

TEST(ImageConvert, ConvertsBetweenTheFourFormats) {
    struct Case {
        const char* name;
        uint32_t from;
        std::vector<uint8_t> in;
        uint32_t to;
        std::vector<uint8_t> out;
    };
    // Expected bytes are little-endian words with red in the high bits. For example, RGB (8,16,24)
    // becomes 5-5-5 (1<<10)|(2<<5)|3 = 0x0443, stored as 0x43,0x04. In 5-6-5 it becomes
    // (1<<11)|(4<<5)|3 = 0x0883. Widening only shifts left, so 5-bit 31 gives 248 and 6-bit 63
    // gives 252.
    const Case cases[] = {
        {"5-6-5 white widens without repeating high bits", PIXEL_RGB565, {0xFF, 0xFF, 0x1F, 0x00},
         PIXEL_RGB, {248, 252, 248, 0, 0, 248}},
        {"5-5-5 ignores bit 15", PIXEL_RGB555, {0xFF, 0x7F, 0xFF, 0xFF}, PIXEL_RGB,
         {248, 248, 248, 248, 248, 248}},
        {"5-5-5 channels", PIXEL_RGB555, {0x00, 0x7C, 0xE0, 0x03}, PIXEL_RGBA,
         {248, 0, 0, 255, 0, 248, 0, 255}},
        {"RGB white to 5-5-5", PIXEL_RGB, {255, 255, 255, 8, 16, 24}, PIXEL_RGB555,
         {0xFF, 0x7F, 0x43, 0x04}},
        {"RGB white to 5-6-5", PIXEL_RGB, {255, 255, 255, 8, 16, 24}, PIXEL_RGB565,
         {0xFF, 0xFF, 0x83, 0x08}},
        {"5-6-5 to 5-5-5 drops the lowest green bit", PIXEL_RGB565, {0xE0, 0x07, 0x20, 0x00},
         PIXEL_RGB555, {0xE0, 0x03, 0x00, 0x00}},
        {"5-5-5 to 5-6-5", PIXEL_RGB555, {0xFF, 0x7F, 0x1F, 0x00}, PIXEL_RGB565,
         {0xDF, 0xFF, 0x1F, 0x00}},
        {"RGB gains alpha 255", PIXEL_RGB, {1, 2, 3, 4, 5, 6}, PIXEL_RGBA,
         {1, 2, 3, 255, 4, 5, 6, 255}},
        {"RGBA drops alpha", PIXEL_RGBA, {1, 2, 3, 9, 4, 5, 6, 0}, PIXEL_RGB, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case name.
        SCOPED_TRACE(c.name);
        dru_cImage image;
        Fill(image, c.from, c.in);
        ASSERT_TRUE(image.Convert(c.to));
        EXPECT_EQ(image.GetFormat(), c.to);
        // The pixel size must follow the new format as reported by resources::PixelFormatBytes,
        // not the old one.
        EXPECT_EQ(image.GetBytesPerPixel(), resources::PixelFormatBytes(c.to));
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_EQ(image.GetHeight(), 1u);
        EXPECT_EQ(PixelsOf(image), c.out);
    }
}

// Converting an empty image fails and leaves it at PIXEL_NONE. Converting to the current format
// succeeds without reallocating, and refused formats leave both buffer and format untouched.
TEST(ImageConvert, SameFormatKeepsTheBufferAndBadRequestsChangeNothing) {
    dru_cImage image;
    EXPECT_FALSE(image.Convert(PIXEL_RGB)) << "empty image";
    EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_NONE});

    ASSERT_TRUE(image.Create(3, 2, PIXEL_RGB));
    uint8_t* buffer = image.GetPixels();
    EXPECT_TRUE(image.Convert(PIXEL_RGB));
    EXPECT_EQ(image.GetPixels(), buffer);
    // PIXEL_NONE, 5 and the all-ones value are each expected to be refused.
    for (uint32_t bad : {uint32_t{PIXEL_NONE}, 5u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(image.Convert(bad));
        EXPECT_EQ(image.GetPixels(), buffer);
        EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGB});
    }
}

// Create fills new pixels with 0xFF, so 2 x 2 at two bytes per pixel is eight 0xFF bytes. Every
// refused request must leave that picture in place.
TEST(ImageCreate, CreatesWhitePicturesAndRefusesBadSizes) {
    dru_cImage image;
    ASSERT_TRUE(image.Create(2, 2, PIXEL_RGB565));
    EXPECT_EQ(PixelsOf(image), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(image.GetBytesPerPixel(), 2u);

    struct Case {
        const char* name;
        uint32_t w, h, format;
    };
    // The last two sizes overflow: 65536*65536*2 is 2^33 bytes, and 0x80000000*2*4 is 2^34, which
    // wraps to 0 in 32 bits.
    const Case refused[] = {
        {"zero width", 0, 4, PIXEL_RGB},
        {"zero height", 4, 0, PIXEL_RGB},
        {"format 4", 4, 4, PIXEL_NONE},
        {"format 7", 4, 4, 7},
        {"buffer beyond 32 bits", 65536, 65536, PIXEL_RGB555},
        {"buffer that wraps to a small 32-bit count", 0x80000000u, 2, PIXEL_RGBA},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        uint8_t* before = image.GetPixels();
        EXPECT_FALSE(image.Create(c.w, c.h, c.format));
        EXPECT_EQ(image.GetPixels(), before) << "the current picture stays";
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGB565});
    }
    image.Free();
    EXPECT_EQ(image.GetPixels(), nullptr);
    // The sum is zero only if width, height and bytes per pixel are all zero after Free.
    EXPECT_EQ(image.GetWidth() + image.GetHeight() + image.GetBytesPerPixel(), 0u);
    // A second Free on an already empty image is exercised here.
    image.Free();
}

// Loose picture files in a scratch folder.
class ImageFiles : public ::testing::Test {
protected:
    // Files live under the gtest temporary folder with an "image_test_" prefix, so names from
    // different tests share one folder.
    std::string Path(const char* name) { return ::testing::TempDir() + "image_test_" + name; }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        const std::string p = Path(name);
        FILE* f = std::fopen(p.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            // An empty vector writes nothing, which leaves a zero-length file.
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        // The path is recorded even if fopen failed, so TearDown tries to remove every file a test
        // asked for.
        written.push_back(p);
        return p;
    }
    void TearDown() override {
        for (const std::string& p : written) std::remove(p.c_str());
    }
    std::vector<std::string> written;
};

// The companion's channels set the picture's alpha. The expected 91 equals the mean (90+90+93)/3.
TEST_F(ImageFiles, LoadsAPictureAndItsCompanionByName) {
    const std::string picture = Write("pic.bmp", BmpBuilder::Solid(2, 2, 10, 20, 30).bytes);
    const std::string alpha = Write("alpha.bmp", BmpBuilder::Solid(2, 2, 90, 90, 93).bytes);
    dru_cImage image;
    ASSERT_TRUE(image.Load(picture.c_str(), alpha.c_str()));
    EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGBA});
    EXPECT_EQ(PixelsOf(image)[3], 91);

    // Loading again without a companion replaces the RGBA picture with a plain RGB one.
    ASSERT_TRUE(image.Load(picture.c_str(), nullptr));
    EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGB});
}

// A missing picture, a missing companion and a null name each fail, and none of them disturbs the
// 5 x 5 picture made beforehand.
TEST_F(ImageFiles, AMissingFileKeepsTheCurrentPicture) {
    const std::string picture = Write("pic.bmp", BmpBuilder::Solid(2, 2, 10, 20, 30).bytes);
    dru_cImage image;
    ASSERT_TRUE(image.Create(5, 5, PIXEL_RGBA));
    uint8_t* before = image.GetPixels();
    EXPECT_FALSE(image.Load(Path("missing.bmp").c_str(), nullptr));
    EXPECT_FALSE(image.Load(picture.c_str(), Path("missing_alpha.bmp").c_str()));
    EXPECT_FALSE(image.Load(nullptr, nullptr));
    EXPECT_EQ(image.GetPixels(), before);
    EXPECT_EQ(image.GetWidth(), 5u);
}

// LoadFromFiles reads from handles the test opened and closes itself. A zero-length companion
// yields an RGB picture of the solid colour, four pixels of 10,20,30.
TEST_F(ImageFiles, AnEmptyCompanionFileIsIgnored) {
    const std::string picture = Write("pic.bmp", BmpBuilder::Solid(2, 2, 10, 20, 30).bytes);
    const std::string empty = Write("empty.bmp", {});
    FILE* f = std::fopen(picture.c_str(), "rb");
    FILE* a = std::fopen(empty.c_str(), "rb");
    ASSERT_TRUE(f && a);
    dru_cImage image;
    EXPECT_TRUE(image.LoadFromFiles(f, a));
    EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGB});
    EXPECT_EQ(PixelsOf(image), (std::vector<uint8_t>{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20,
                                                     30}));
    std::fclose(a);
    std::fclose(f);
}

TEST_F(ImageFiles, AnEmptyOrRefusedPictureFileFailsTheLoad) {
    const std::string empty = Write("empty.bmp", {});
    const std::string cut = Write("cut.bmp", BmpBuilder::Solid(4, 4, 1, 2, 3).CutBy(3).bytes);
    dru_cImage image;
    ASSERT_TRUE(image.Create(1, 1, PIXEL_RGB));
    // Reading from open files keeps the picture until the file has been read;
    // loading by name empties it once both files are open.
    FILE* f = std::fopen(empty.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(image.LoadFromFiles(f, nullptr));
    std::fclose(f);
    EXPECT_NE(image.GetPixels(), nullptr);
    EXPECT_FALSE(image.Load(empty.c_str(), nullptr));
    EXPECT_EQ(image.GetPixels(), nullptr);

    ASSERT_TRUE(image.Create(1, 1, PIXEL_RGB));
    EXPECT_FALSE(image.Load(cut.c_str(), nullptr));
    EXPECT_EQ(image.GetPixels(), nullptr) << "a refused picture leaves the image empty";
    // A null picture handle also fails.
    EXPECT_FALSE(image.LoadFromFiles(nullptr, nullptr));
}

}  // namespace
