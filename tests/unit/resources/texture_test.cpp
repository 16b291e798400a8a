// The texture's uploads, binding rules and releases, checked against the
// recording fake GL: which calls a load issues and with what formats.

#include "resources/texture.h"

#include "resources/archive.h"
#include "tests/support/archive_builder.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/fake_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::BmpBuilder;
using testsupport::FakeGlCalls;
using testsupport::GlCall;
using tools::bmp::Bmp16;

// The texture entry points that the recording is filtered to, so the comparisons ignore any other
// GL call a load may make.
const std::vector<std::string> kTextureCalls = {
    "glGenTextures", "glBindTexture", "glTexParameteri", "glTexImage2D",
    "gluBuild2DMipmaps", "glDeleteTextures"};

class TextureFakeGl : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetFakeGl(); }

    // A null builder passes a null pointer with size 0. The copied buffers stay alive until
    // LoadFromMemory returns.
    bool Load(dru_cTexture& texture, const BmpBuilder* picture, const BmpBuilder* companion) {
        auto bytes = picture ? picture->Exact() : nullptr;
        auto alpha = companion ? companion->Exact() : nullptr;
        return texture.LoadFromMemory(bytes.get(), picture ? picture->bytes.size() : 0,
                                      alpha.get(), companion ? companion->bytes.size() : 0);
    }

    // The calls that create object `name` and set its filters.
    static std::vector<GlCall> Creation(GLuint name) {
        // One name is generated and bound, then both filters are set to linear; `name` is the
        // value the fake is expected to hand out.
        return {{"glGenTextures", {1}},
                {"glBindTexture", {GL_TEXTURE_2D, double(name)}},
                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}},
                {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}}};
    }
    // The image goes in at level 0 and again through gluBuild2DMipmaps. It uses the same format as
    // both internal and external format, in unsigned bytes. The pixel pointer is compared as a
    // number, which checks that the texture's own buffer is the one uploaded.
    static std::vector<GlCall> Upload(const dru_cTexture& t, GLenum fmt) {
        const double px = double(reinterpret_cast<uintptr_t>(t.GetPixels()));
        const double w = t.GetWidth(), h = t.GetHeight();
        return {{"glBindTexture", {GL_TEXTURE_2D, double(t.GetName())}},
                {"glTexImage2D", {GL_TEXTURE_2D, 0, double(fmt), w, h, 0, double(fmt),
                                  GL_UNSIGNED_BYTE, px}},
                {"gluBuild2DMipmaps",
                 {GL_TEXTURE_2D, double(fmt), w, h, double(fmt), GL_UNSIGNED_BYTE, px}}};
    }
    // Takes the first vector by value so it can append to it and return it.
    static std::vector<GlCall> Concat(std::vector<GlCall> a, const std::vector<GlCall>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// A companion picture always turns the upload into RGBA. A 16-bit picture is converted first, so
// it uploads as RGB or RGBA bytes like a 24-bit one. Each case resets the fake, which is why the
// generated name is 1 every time.
TEST_F(TextureFakeGl, UploadsRgbOrRgbaByCompanion) {
    const BmpBuilder rgb = BmpBuilder::Solid(4, 2, 10, 20, 30);
    const BmpBuilder words =
        BmpBuilder::Words(2, 2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, Bmp16::Rgb565Masks);
    struct Case {
        const char* name;
        const BmpBuilder* picture;
        const BmpBuilder* companion;
        uint32_t format;
        GLenum glFormat;
    };
    const Case cases[] = {
        {"24-bit without companion", &rgb, nullptr, PIXEL_RGB, GL_RGB},
        {"24-bit with companion", &rgb, &rgb, PIXEL_RGBA, GL_RGBA},
        {"16-bit converted before upload", &words, nullptr, PIXEL_RGB, GL_RGB},
        {"16-bit with companion", &words, &rgb, PIXEL_RGBA, GL_RGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetFakeGl();
        dru_cTexture texture;
        ASSERT_TRUE(Load(texture, c.picture, c.companion));
        EXPECT_EQ(texture.GetFormat(), c.format);
        EXPECT_EQ(FakeGlCalls(kTextureCalls), Concat(Creation(1), Upload(texture, c.glFormat)));
    }
}

TEST_F(TextureFakeGl, ARefusedPictureLeavesAnObjectWithoutImage) {
    const BmpBuilder cut = BmpBuilder::Solid(4, 4, 1, 2, 3).CutBy(1);
    dru_cTexture texture;
    EXPECT_FALSE(Load(texture, &cut, nullptr));
    EXPECT_EQ(texture.GetPixels(), nullptr);
    EXPECT_NE(texture.GetName(), dru_cTexture::kNoName);
    // The object is generated and filtered before the picture is decoded, so a refused picture
    // still leaves a name but issues no glTexImage2D.
    EXPECT_EQ(FakeGlCalls(kTextureCalls), Creation(1)) << "no image is uploaded";

    // With a companion named, the empty picture is handed over with no size.
    testsupport::ResetFakeGl();
    const BmpBuilder alpha = BmpBuilder::Solid(4, 4, 1, 2, 3);
    // Here an image call is still made, with width 0, height 0, GL_RGB and a null pixel pointer,
    // although the load reports failure.
    EXPECT_FALSE(Load(texture, &cut, &alpha));
    EXPECT_EQ(FakeGlCalls({"glTexImage2D"}),
              (std::vector<GlCall>{{"glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB,
                                                     GL_UNSIGNED_BYTE, 0}}}));

    // Bind binds the object without image.
    testsupport::ResetFakeGl();
    // Bind needs only a name, not an image.
    texture.Bind();
    EXPECT_EQ(FakeGlCalls(),
              (std::vector<GlCall>{{"glBindTexture", {GL_TEXTURE_2D, double(texture.GetName())}}}));
}

TEST_F(TextureFakeGl, AnUndecodableCompanionUploadsThePictureAsRgb) {
    const BmpBuilder picture =
        BmpBuilder::Words(2, 2, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, Bmp16::Rgb555Plain);
    const BmpBuilder badAlpha = BmpBuilder::Solid(2, 2, 9, 9, 9).Bits(8);
    dru_cTexture texture;
    // The companion cannot be decoded, so the load reports false. The 15-bit picture is still
    // converted and uploaded as RGB.
    EXPECT_FALSE(Load(texture, &picture, &badAlpha));
    EXPECT_EQ(texture.GetFormat(), uint32_t{PIXEL_RGB});
    EXPECT_EQ(FakeGlCalls(kTextureCalls), Concat(Creation(1), Upload(texture, GL_RGB)));
}

TEST_F(TextureFakeGl, UploadOnlyIntoAFreshObject) {
    const BmpBuilder picture = BmpBuilder::Solid(2, 2, 1, 2, 3);
    dru_cTexture texture;
    ASSERT_TRUE(Load(texture, &picture, nullptr));
    testsupport::ResetFakeGl();
    // Once the texture already holds an uploaded image, Upload(false) refuses and issues no call.
    EXPECT_FALSE(texture.Upload(false));
    EXPECT_TRUE(FakeGlCalls().empty());
}

// No window exists in these tests, so no context is current: freeing then
// only forgets the object (deleting it with a context is checked under a
// real one).
TEST_F(TextureFakeGl, FreeWithoutAContextForgetsTheObjectWithoutACall) {
    dru_cTexture never;
    // Freeing twice and binding a texture that has no name are all no-ops.
    never.Free();
    never.Free();
    never.Bind();
    EXPECT_TRUE(FakeGlCalls().empty()) << "a texture never loaded makes no call";

    const BmpBuilder picture = BmpBuilder::Solid(2, 2, 1, 2, 3);
    {
        dru_cTexture texture;
        ASSERT_TRUE(Load(texture, &picture, nullptr));
        testsupport::ResetFakeGl();
        // With no current context, Free forgets the name and the pixels without glDeleteTextures.
        // The following Bind then has no name to bind.
        texture.Free();
        texture.Bind();
        EXPECT_TRUE(FakeGlCalls().empty());
        EXPECT_EQ(texture.GetName(), dru_cTexture::kNoName);
        EXPECT_EQ(texture.GetPixels(), nullptr);

        // A reload starts from a fresh object.
        ASSERT_TRUE(Load(texture, &picture, nullptr));
        ASSERT_TRUE(Load(texture, &picture, nullptr));
        // Since the last reset the two loads generated names 1 and 2, so each load makes a new
        // object instead of reusing the previous one.
        EXPECT_EQ(texture.GetName(), 2u);
        // Cleared so that only what the destructor issues is checked.
        testsupport::ResetFakeGl();
    }
    EXPECT_TRUE(FakeGlCalls().empty()) << "the destructor frees without a call";
}

TEST_F(TextureFakeGl, CreateGivesWhitePixelsAndAnObjectWithoutImage) {
    dru_cTexture texture;
    ASSERT_TRUE(texture.Create(2, 2, PIXEL_RGBA));
    // Create fills the pixels with white, so the first byte is 0xFF. It generates an object but
    // uploads no image.
    EXPECT_EQ(texture.GetPixels()[0], 0xFF);
    EXPECT_EQ(FakeGlCalls(kTextureCalls), Creation(1));
    testsupport::ResetFakeGl();
    // A zero width is refused before any GL call.
    EXPECT_FALSE(texture.Create(0, 2, PIXEL_RGBA));
    EXPECT_TRUE(FakeGlCalls().empty());
}

TEST_F(TextureFakeGl, LooseFilesWithoutArchiveUploadOnce) {
    const std::string picture = ::testing::TempDir() + "texture_test_pic.bmp";
    const std::vector<uint8_t> bytes = BmpBuilder::Solid(2, 2, 1, 2, 3).bytes;
    FILE* f = std::fopen(picture.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    dru_cTexture texture;
    // With no archive the names are read as loose files. A 24-bit picture gives a single RGB
    // upload.
    EXPECT_TRUE(texture.LoadFromArchive(picture.c_str(), nullptr, nullptr));
    EXPECT_EQ(FakeGlCalls({"glTexImage2D"}).size(), 1u);
    EXPECT_EQ(texture.GetFormat(), uint32_t{PIXEL_RGB});

    // A companion file that cannot be opened leaves the texture empty, with no object.
    testsupport::ResetFakeGl();
    const std::string missing = ::testing::TempDir() + "texture_test_missing.bmp";
    // Unlike the archive case, a companion file that cannot be opened fails the whole load before
    // any object is generated.
    EXPECT_FALSE(texture.LoadFromArchive(picture.c_str(), missing.c_str(), nullptr));
    EXPECT_EQ(texture.GetPixels(), nullptr);
    EXPECT_EQ(texture.GetName(), dru_cTexture::kNoName);
    EXPECT_EQ(FakeGlCalls({"glGenTextures"}).size(), 0u);
    std::remove(picture.c_str());
}

// Loads from the data archive: which entries are read, what is uploaded,
// and that the archive keeps no copy afterwards.
TEST_F(TextureFakeGl, ArchiveLoadsReadPictureAndCompanionAndReleaseBoth) {
    const std::vector<uint8_t> picture = BmpBuilder::Rgb(2, 1, {10, 20, 30, 200, 100, 50}).bytes;
    // The expected alpha values match the mean of the companion pixel's three channels: (90 + 90 +
    // 93) / 3 = 91 here, and (10 + 20 + 30) / 3 = 20 when the picture is its own companion.
    const std::vector<uint8_t> alpha = BmpBuilder::Solid(2, 1, 90, 90, 93).bytes;
    const std::vector<uint8_t> broken = BmpBuilder::Solid(2, 1, 1, 1, 1).Bits(8).bytes;
    testsupport::ArchiveBuilder builder;
    builder.Stored("pic.bmp", picture)
        .Compressed("packed.bmp", picture)
        .Stored("pic_alpha.bmp", alpha)
        .Stored("broken.bmp", broken);
    const testsupport::TempFile file = builder.File();
    ASSERT_FALSE(file.Path().empty());
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));

    struct Case {
        const char* name;
        const char* entry;
        const char* alphaEntry;
        bool result;
        uint32_t format;
        // 0 marks the cases where no glTexImage2D may appear.
        GLenum uploaded;  // 0: no image uploaded
        std::vector<uint8_t> firstPixel;
    };
    const Case cases[] = {
        {"picture alone", "pic.bmp", nullptr, true, PIXEL_RGB, GL_RGB, {10, 20, 30}},
        {"compressed picture", "packed.bmp", nullptr, true, PIXEL_RGB, GL_RGB, {10, 20, 30}},
        {"with companion", "pic.bmp", "pic_alpha.bmp", true, PIXEL_RGBA, GL_RGBA,
         {10, 20, 30, 91}},
        {"own companion: its brightness", "pic.bmp", "pic.bmp", true, PIXEL_RGBA, GL_RGBA,
         {10, 20, 30, 20}},
        {"missing companion: as if none were named", "pic.bmp", "nothing.bmp", true, PIXEL_RGB,
         GL_RGB, {10, 20, 30}},
        {"undecodable companion: RGB, reported", "pic.bmp", "broken.bmp", false, PIXEL_RGB,
         GL_RGB, {10, 20, 30}},
        {"missing picture: an object without image", "nothing.bmp", nullptr, false, PIXEL_NONE, 0,
         {}},
        {"undecodable picture", "broken.bmp", nullptr, false, PIXEL_NONE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetFakeGl();
        dru_cTexture texture;
        EXPECT_EQ(texture.LoadFromArchive(c.entry, c.alphaEntry, &archive), c.result);
        EXPECT_EQ(texture.GetFormat(), c.format);
        // Every case, failures included, leaves the texture with a generated name.
        EXPECT_NE(texture.GetName(), dru_cTexture::kNoName);
        const std::vector<GlCall> images = FakeGlCalls({"glTexImage2D"});
        if (c.uploaded) {
            ASSERT_EQ(images.size(), 1u);
            // The third argument of glTexImage2D is the internal format.
            EXPECT_EQ(images[0].args[2], double(c.uploaded));
            EXPECT_EQ(std::vector<uint8_t>(texture.GetPixels(),
                                           texture.GetPixels() + c.firstPixel.size()),
                      c.firstPixel);
        } else {
            EXPECT_TRUE(images.empty());
        }
        // After any load, successful or not, every archive entry's data pointer is null, so no
        // entry keeps its bytes.
        for (int i = 0; i < archive.GetEntryCount(); ++i)
            EXPECT_EQ(archive.GetEntry(i)->data, nullptr) << "entry " << i << " released";
    }
}

}  // namespace
