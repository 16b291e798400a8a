// Decoding of the accepted BMP forms, the refusal of everything else without
// reading past the file's bytes, and alpha from companion pictures.

#include "resources/bmp_reader.h"
#include "resources/image.h"
#include "tests/support/bmp_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::BmpBuilder;
using tools::bmp::Bmp16;

// Copies width * height * bytes-per-pixel bytes, which assumes the decoded rows are packed with no
// padding; the first factor is widened to size_t so the product is formed in size_t.
std::vector<uint8_t> PixelsOf(const dru_cImage& image) {
    const size_t n = size_t{image.GetWidth()} * image.GetHeight() * image.GetBytesPerPixel();
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + n);
}

// Exact() yields a block of exactly the file's length (see the refusal test), held in a local
// until LoadFromMemory returns; a null companion with length 0 asks for no alpha.
bool Load(dru_cImage& image, const BmpBuilder& picture) {
    auto bytes = picture.Exact();
    return image.LoadFromMemory(bytes.get(), picture.bytes.size(), nullptr, 0);
}

// Both blocks stay alive in locals for the whole call; each length comes from its own builder's
// byte vector.
bool Load(dru_cImage& image, const BmpBuilder& picture, const BmpBuilder& companion) {
    auto bytes = picture.Exact();
    auto alpha = companion.Exact();
    return image.LoadFromMemory(bytes.get(), picture.bytes.size(), alpha.get(),
                                companion.bytes.size());
}

// 2 x 2 pictures, top row first, so that a row-order or channel-order slip
// shows in the decoded bytes.
TEST(BmpDecode, AcceptedFormsDecodeTopDownToTheirPixelFormat) {
    // Twelve different bytes, so a 2 x 2 RGB picture in which swapped rows or channels would
    // change the decoded bytes.
    const std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    // White followed by the 5-5-5 red, green and blue masks; words565 is the same pattern for
    // 5-6-5.
    const std::vector<uint16_t> words = {0xFFFF, 0x7C00, 0x03E0, 0x001F};
    const std::vector<uint16_t> words565 = {0xFFFF, 0xF800, 0x07E0, 0x001F};
    struct Case {
        const char* name;
        BmpBuilder file;
        uint32_t format;
        uint32_t bytesPerPixel;
        std::vector<uint8_t> pixels;
    };
    // The 16-bit expectations are the words stored low byte first, e.g. 0x7C00 becomes 0x00, 0x7C.
    // With masks, pixels start at 70: the 54-byte header is followed by four 4-byte masks, 54 + 16
    // = 70.
    const Case cases[] = {
        {"24-bit", BmpBuilder::Rgb(2, 2, rgb), PIXEL_RGB, 3, rgb},
        {"32-bit drops its fourth bytes", BmpBuilder::Rgb(2, 2, rgb, 32, 0x5A), PIXEL_RGB, 3, rgb},
        {"24-bit with compression 3 reads pixels from 54",
         BmpBuilder::Rgb(2, 2, rgb).Compression(3), PIXEL_RGB, 3, rgb},
        {"16-bit plain is 5-5-5, words unchanged", BmpBuilder::Words(2, 2, words, Bmp16::Rgb555Plain),
         PIXEL_RGB555, 2, {0xFF, 0xFF, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}},
        {"16-bit 5-6-5 masks, pixels from 70", BmpBuilder::Words(2, 2, words565, Bmp16::Rgb565Masks),
         PIXEL_RGB565, 2, {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dru_cImage image;
        // ASSERT_TRUE returns from the whole test, so a refused case also skips the cases after
        // it.
        ASSERT_TRUE(Load(image, c.file));
        EXPECT_EQ(image.GetWidth(), 2u);
        EXPECT_EQ(image.GetHeight(), 2u);
        EXPECT_EQ(image.GetFormat(), c.format);
        EXPECT_EQ(image.GetBytesPerPixel(), c.bytesPerPixel);
        EXPECT_EQ(PixelsOf(image), c.pixels);
    }
}

// Widening shifts each channel up without refilling the low bits. For 0xFFFF as 5-6-5, 31 << 3 =
// 248 and 63 << 2 = 252. For 0x0021, green is (0x21 >> 5) = 1 giving 4 and blue 1 giving 8. The
// 5-5-5 form ignores the top bit, so 0xFFFF and 0x7FFF match.
TEST(BmpDecode, DecodedColoursAfterWideningToRgb) {
    struct Case {
        uint16_t word;
        Bmp16 kind;
        std::vector<uint8_t> rgb;
    };
    const Case cases[] = {
        {0xFFFF, Bmp16::Rgb565Masks, {248, 252, 248}},
        {0xFFFF, Bmp16::Rgb555Plain, {248, 248, 248}},
        {0x7FFF, Bmp16::Rgb555Plain, {248, 248, 248}},
        {0xF800, Bmp16::Rgb565Masks, {248, 0, 0}},
        {0x07E0, Bmp16::Rgb565Masks, {0, 252, 0}},
        {0x7C00, Bmp16::Rgb555Plain, {248, 0, 0}},
        {0x0021, Bmp16::Rgb565Masks, {0, 4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // 4 x 1: a whole 16-bit row even for the 5-5-5 form with masks.
        dru_cImage image;
        ASSERT_TRUE(Load(image, BmpBuilder::Words(4, 1, {c.word, c.word, c.word, c.word}, c.kind)));
        ASSERT_TRUE(image.Convert(PIXEL_RGB));
        // Only the first pixel's three bytes are checked, since all four words are the same.
        EXPECT_EQ(std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + 3), c.rgb);
    }
}

TEST(BmpDecode, MasksOfA555PictureAreItsFirstBottomRowPixels) {
    // Pixel data starts at 54, where the masks stand: the bottom row's first
    // eight words are the halves of the masks 0x7C00, 0x3E0, 0x1F and 0.
    const std::vector<uint16_t> words(8 * 2, 0x1234);
    dru_cImage image;
    ASSERT_TRUE(Load(image, BmpBuilder::Words(8, 2, words, Bmp16::Rgb555Masks)));
    ASSERT_EQ(image.GetFormat(), PIXEL_RGB555);
    // The decoded image is top-down, so the bottom row begins 8 pixels * 2 bytes = 16 bytes in. It
    // comes from the first stored row, which is read from byte 54.
    const uint8_t* bottom = image.GetPixels() + 8 * 2;
    // The four 32-bit masks written low byte first, read back as eight 16-bit pixels.
    const std::vector<uint8_t> expect = {0x00, 0x7C, 0x00, 0x00, 0xE0, 0x03, 0x00, 0x00,
                                         0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 16), expect);
    // The top row comes from the first 0x1234 words, stored low byte first.
    EXPECT_EQ(image.GetPixels()[0], 0x34);
}

TEST(BmpDecode, RowsAreNotAlignedToFourBytes) {
    // Width 3: 9 bytes a row; the second stored row starts at byte 63.
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 3 * 2 * 3; ++i) rgb.push_back(uint8_t(i));
    const BmpBuilder file = BmpBuilder::Rgb(3, 2, rgb);
    // 54 header bytes plus 2 rows of 9, with no padding bytes between rows.
    ASSERT_EQ(file.bytes.size(), 54u + 18u);
    dru_cImage image;
    ASSERT_TRUE(Load(image, file));
    EXPECT_EQ(PixelsOf(image), rgb);
}

TEST(BmpReader, SizeFormatAndRowQueries) {
    // An 8-bit file: its header is readable but its depth is not decoded.
    const BmpBuilder eightBit = BmpBuilder::Solid(4, 2, 1, 2, 3).Bits(8);
    auto bytes = eightBit.Exact();
    dru_cBmpReader reader;
    int32_t w = 0, h = 0;
    // GetSize with no file attached reports false.
    EXPECT_FALSE(reader.GetSize(&w, &h)) << "nothing attached";
    ASSERT_TRUE(reader.Attach(bytes.get(), eightBit.bytes.size()));
    EXPECT_FALSE(reader.GetSize(&w, &h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    // 99 is a sentinel: GetFormat returns 0 for the 8-bit file and leaves the out-value unchanged.
    uint32_t format = 99;
    EXPECT_EQ(reader.GetFormat(&format), 0u);
    EXPECT_EQ(format, 99u);

    const BmpBuilder good = BmpBuilder::Solid(4, 2, 1, 2, 3);
    auto goodBytes = good.Exact();
    ASSERT_TRUE(reader.Attach(goodBytes.get(), good.bytes.size()));
    // 4 pixels * 3 bytes: one row of the 24-bit file.
    uint8_t row[12];
    EXPECT_TRUE(reader.ReadRow(1, row));
    // Rows are indexed from 0, so with height 2 the valid rows are 0 and 1.
    EXPECT_FALSE(reader.ReadRow(2, row)) << "a row equal to the height";

    // A failed Attach drops the file attached before it, so the next ReadRow has nothing to read.
    EXPECT_FALSE(reader.Attach(nullptr, 100));
    EXPECT_FALSE(reader.ReadRow(0, row)) << "a refused file detaches";
}

// Every case is decoded from a heap block of exactly the file's length, so
// under AddressSanitizer a read past the last byte fails the run.
TEST(BmpRefusal, BadHeadersAndTruncationsAreRefusedWithinTheBytes) {
    // Sixteen words fill the 4 x 4 16-bit pictures.
    const std::vector<uint16_t> words(4 * 4, 0x1234);
    struct Case {
        const char* name;
        BmpBuilder file;
    };
    // Worked sizes: 65536 * 32768 * 3 bytes exceeds 2^32. 65536 * 65536 is 2^32, which is 0 in 32
    // bits. Height 5 claims 60 bytes of 12-byte rows where 48 are stored. The masks span bytes 54
    // to 70, so a cut at 60 lands inside them. A 1 x 1 5-5-5 file with compression 3 is 56 bytes,
    // too short for its masks. The last two cases each change one mask of the 5-6-5 set.
    const Case cases[] = {
        {"signature", BmpBuilder::Solid(4, 4, 1, 2, 3).Patch16(0, 'M' | 'B' << 8)},
        {"compression 1", BmpBuilder::Solid(4, 4, 1, 2, 3).Compression(1)},
        {"compression 4", BmpBuilder::Solid(4, 4, 1, 2, 3).Compression(4)},
        {"8 bits", BmpBuilder::Solid(4, 4, 1, 2, 3).Bits(8)},
        {"15 bits", BmpBuilder::Solid(4, 4, 1, 2, 3).Bits(15)},
        {"zero width", BmpBuilder::Solid(4, 4, 1, 2, 3).Width(0)},
        {"zero height", BmpBuilder::Solid(4, 4, 1, 2, 3).Height(0)},
        {"negative width", BmpBuilder::Solid(4, 4, 1, 2, 3).Width(-4)},
        {"negative height (top-down)", BmpBuilder::Solid(4, 4, 1, 2, 3).Height(-4)},
        {"decoded size beyond 32 bits", BmpBuilder::Solid(4, 4, 1, 2, 3).Width(65536).Height(32768)},
        {"width x height wraps in 32 bits", BmpBuilder::Solid(4, 4, 1, 2, 3).Width(65536).Height(65536)},
        {"rows claimed beyond the bytes", BmpBuilder::Solid(4, 4, 1, 2, 3).Height(5)},
        {"24-bit one byte short", BmpBuilder::Solid(4, 4, 1, 2, 3).CutBy(1)},
        {"32-bit one byte short", BmpBuilder::Rgb(2, 2, std::vector<uint8_t>(12, 7), 32).CutBy(1)},
        {"5-5-5 one byte short", BmpBuilder::Words(4, 4, words, Bmp16::Rgb555Plain).CutBy(1)},
        {"5-6-5 one byte short", BmpBuilder::Words(4, 4, words, Bmp16::Rgb565Masks).CutBy(1)},
        {"5-6-5 cut inside its masks", BmpBuilder::Words(4, 4, words, Bmp16::Rgb565Masks).CutTo(60)},
        {"16-bit masks cut, pixels fit", BmpBuilder::Words(1, 1, {0x1234}, Bmp16::Rgb555Plain)
                                             .Compression(3)},
        {"header only", BmpBuilder::Solid(4, 4, 1, 2, 3).CutTo(54)},
        {"shorter than a header", BmpBuilder::Solid(4, 4, 1, 2, 3).CutTo(53)},
        {"two bytes", BmpBuilder::Solid(4, 4, 1, 2, 3).CutTo(2)},
        {"5-6-5 blue mask 0x1E", BmpBuilder::Words(4, 4, words, Bmp16::Rgb565Masks)
                                     .Masks(0xF800, 0x7E0, 0x1E)},
        {"mixed masks", BmpBuilder::Words(4, 4, words, Bmp16::Rgb565Masks).Masks(0x7C00, 0x7E0, 0x1F)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dru_cImage image;
        // The image starts non-empty, so the checks below show that a refusal clears pixels and
        // format rather than just leaving nothing behind.
        ASSERT_TRUE(image.Create(1, 1, PIXEL_RGB));
        EXPECT_FALSE(Load(image, c.file));
        EXPECT_EQ(image.GetPixels(), nullptr) << "a refused picture leaves the image empty";
        EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_NONE});

        // The reader on its own refuses the same bytes.
        auto bytes = c.file.Exact();
        dru_cBmpReader reader;
        uint32_t format = 0;
        uint8_t row[64];
        // Attach may accept a header it can parse. In that case GetFormat must still report 0, and
        // an unsupported file must refuse its first row.
        if (reader.Attach(bytes.get(), c.file.bytes.size())) {
            EXPECT_EQ(reader.GetFormat(&format), 0u);
            if (!reader.IsSupported()) {
                EXPECT_FALSE(reader.ReadRow(0, row));
            }
        }
    }
}

TEST(BmpDecode, NullBytesLeaveTheImageUntouched) {
    dru_cImage image;
    ASSERT_TRUE(image.Create(2, 2, PIXEL_RGB));
    uint8_t* before = image.GetPixels();
    // Null bytes with length 0 are refused before the existing buffer is touched; the pixel
    // pointer is unchanged, unlike a refused file.
    EXPECT_FALSE(image.LoadFromMemory(nullptr, 0, nullptr, 0));
    EXPECT_EQ(image.GetPixels(), before);
}

// Alpha is the truncated mean of the companion's red, green and blue over the top-left overlap;
// pixels outside the companion get 255. (255+255+254)/3 = 764/3 gives 254, (200+100+50)/3 gives
// 116, and a widened 5-6-5 white (248+252+248)/3 = 748/3 gives 249.
TEST(CompanionAlpha, AlphaIsTheMeanOfTheCompanionsRgbOverTheOverlap) {
    struct Case {
        const char* name;
        BmpBuilder companion;
        // Expected alpha of the 2 x 2 picture, top row first.
        std::vector<uint8_t> alpha;
    };
    // Top-left pixel varies; the companion's other pixels are 30, 60, 90 -> 60.
    auto companion2x2 = [](uint8_t r, uint8_t g, uint8_t b) {
        // The builder lists rows top first, so (r, g, b) is the top-left pixel and the other three
        // average (30+60+90)/3 = 60.
        return BmpBuilder::Rgb(2, 2, {r, g, b, 30, 60, 90, 30, 60, 90, 30, 60, 90});
    };
    const Case cases[] = {
        {"(255, 255, 254)", companion2x2(255, 255, 254), {254, 60, 60, 60}},
        {"(1, 1, 0) rounds down", companion2x2(1, 1, 0), {0, 60, 60, 60}},
        {"(200, 100, 50)", companion2x2(200, 100, 50), {116, 60, 60, 60}},
        {"smaller companion sets the top-left only", BmpBuilder::Solid(1, 1, 9, 9, 9),
         {9, 255, 255, 255}},
        {"narrower companion, full height", BmpBuilder::Solid(1, 2, 90, 90, 90), {90, 255, 90, 255}},
        {"larger companion: extra rows and columns ignored",
         BmpBuilder::Rgb(3, 3, {3, 3, 3, 6, 6, 6, 200, 200, 200,  //
                                9, 9, 9, 12, 12, 12, 200, 200, 200,  //
                                200, 200, 200, 200, 200, 200, 200, 200, 200}),
         {3, 6, 9, 12}},
        {"5-6-5 companion widened first: 0xFFFF gives 249",
         BmpBuilder::Words(2, 2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, Bmp16::Rgb565Masks),
         {249, 249, 249, 249}},
    };
    const BmpBuilder picture = BmpBuilder::Rgb(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dru_cImage image;
        ASSERT_TRUE(Load(image, picture, c.companion));
        ASSERT_EQ(image.GetFormat(), uint32_t{PIXEL_RGBA});
        const std::vector<uint8_t> px = PixelsOf(image);
        // RGBA output: 2 x 2 pixels * 4 bytes.
        ASSERT_EQ(px.size(), 16u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(px[i * 4 + 0], 1 + 3 * i) << "pixel " << i << " keeps its colour";
            EXPECT_EQ(px[i * 4 + 3], c.alpha[i]) << "alpha of pixel " << i;
        }
    }
}

TEST(CompanionAlpha, APictureCanBeItsOwnCompanion) {
    const BmpBuilder picture = BmpBuilder::Rgb(2, 1, {30, 60, 90, 255, 255, 255});
    auto bytes = picture.Exact();
    dru_cImage image;
    // The same block is passed as picture and companion; the decoder only reads it.
    ASSERT_TRUE(image.LoadFromMemory(bytes.get(), picture.bytes.size(), bytes.get(),
                                     picture.bytes.size()));
    // (30+60+90)/3 gives alpha 60 and white gives 255.
    EXPECT_EQ(PixelsOf(image), (std::vector<uint8_t>{30, 60, 90, 60, 255, 255, 255, 255}));
}

TEST(CompanionAlpha, AnUndecodableCompanionLeavesTheColourPictureWithoutAlpha) {
    const std::vector<uint16_t> words(4, 0x7FFF);
    const BmpBuilder picture = BmpBuilder::Words(2, 2, words, Bmp16::Rgb555Plain);
    dru_cImage image;
    // The companion is one byte short, so the load reports false.
    EXPECT_FALSE(Load(image, picture, BmpBuilder::Solid(2, 2, 1, 1, 1).CutBy(1)));
    // The colour picture is still kept in its own 5-5-5 format without alpha.
    EXPECT_EQ(image.GetFormat(), uint32_t{PIXEL_RGB555});
    EXPECT_EQ(image.GetWidth(), 2u);
    ASSERT_NE(image.GetPixels(), nullptr);
    // 0x7FFF stored low byte first puts 0x7F in the second byte.
    EXPECT_EQ(image.GetPixels()[1], 0x7F);
}

}  // namespace
