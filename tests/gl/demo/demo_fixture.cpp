/*
 * Sets up the shared state for the GL scene tests: a fixture archive of solid-colour BMPs, a
 * holder that opens an archive into demoArchive and publishes it through dataArchive, and a helper
 * that draws one frame and reads it back. A SceneGlTest writes and publishes its archive while it
 * is being constructed, before SetUp opens the window.
 */
#include "tests/gl/demo/demo_fixture.h"

#include <GL/gl.h>

#include "demo/globals.h"
#include "platform/win32/testing.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/demo_state.h"
#include "tests/support/png_writer.h"

namespace testsupport {

testsupport::ArchiveBuilder SceneArchive() {
    using testsupport::BmpBuilder;
    testsupport::ArchiveBuilder archive;
    // The intro's logo and font pictures; the font and its alpha are both opaque white, so every
    // glyph prints as a filled square.
    archive.Stored("logo_tamsk.bmp", BmpBuilder::Solid(64, 64, kLogoRgb[0], kLogoRgb[1], kLogoRgb[2]).bytes)
        .Compressed("font.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes)
        .Compressed("font_alpha.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes)
        .Stored("fake.bmp", BmpBuilder::Solid(8, 8, 10, 20, 30).bytes);
    // The pictures of the greetings, morph and tunnel scenes: solid colours,
    // overlays fully transparent so they hide nothing.
    const std::vector<uint8_t> transparent = BmpBuilder::Solid(64, 64, 0, 0, 0).bytes;
    archive.Stored("super_ciel.bmp", BmpBuilder::Solid(64, 64, kSkyRgb[0], kSkyRgb[1], kSkyRgb[2]).bytes)
        .Stored("skin.bmp", BmpBuilder::Solid(64, 64, 230, 180, 150).bytes)
        .Stored("eye.bmp", BmpBuilder::Solid(16, 16, 30, 160, 60).bytes)
        .Stored("cheveux.bmp", BmpBuilder::Solid(64, 64, 120, 40, 20).bytes)
        .Stored("plume.bmp", BmpBuilder::Solid(64, 64, 250, 250, 250).bytes)
        .Compressed("greetscreen.bmp", BmpBuilder::Solid(64, 64, 255, 0, 0).bytes)
        .Compressed("greetscreen_alpha.bmp", transparent)
        .Stored("staticmetal.bmp", BmpBuilder::Solid(64, 64, 140, 140, 150).bytes)
        .Stored("steelchrome.bmp", BmpBuilder::Solid(64, 64, 60, 60, 60).bytes)
        .Compressed("picdesign.bmp", BmpBuilder::Solid(64, 64, 255, 0, 0).bytes)
        .Compressed("picdesign_alpha.bmp", transparent)
        .Stored("text_tunnel.bmp", BmpBuilder::Solid(64, 64, kTunnelRgb[0], kTunnelRgb[1], kTunnelRgb[2]).bytes)
        .Stored("chrometxt.bmp", BmpBuilder::Solid(64, 64, 40, 40, 40).bytes)
        .Compressed("twirl.bmp", BmpBuilder::Solid(64, 64, 255, 0, 0).bytes)
        .Compressed("twirl_alpha.bmp", transparent);
    return archive;
}

PublishedArchive::PublishedArchive(const char* path) {
    // ok records whether the open succeeded; the archive is published either way.
    ok = demoArchive.Open(path);
    dataArchive = &demoArchive;
}

PublishedArchive::~PublishedArchive() {
    demoArchive.Close();
    dataArchive = nullptr;
}

Frame DrawFrame(const testsupport::GlWindow& window, bool (*run)(float), float step) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The callback's result is ignored; only the pixels it leaves in the back buffer matter.
    run(step);
    return Frame{window.ReadPixels()};
}

void SceneGlTest::SetUp() {
    platform::win32::testing::Reset();
    ASSERT_TRUE(window.Open()) << window.error;
    // published was opened during construction, so a failed open stops the test here.
    ASSERT_TRUE(published.ok);
}

void SceneGlTest::TearDown() {
    // The demo state is reset before the window closes, while its context still exists.
    testsupport::ResetDemoState();
    window.Close();
}

::testing::AssertionResult SceneGlTest::PublishBuiltData() {
    // Reopens demoArchive on the built data file in place of the fixture pictures the constructor
    // published.
    if (!demoArchive.Open(VELTRANE_BUILT_DATA))
        return ::testing::AssertionFailure() << "cannot open " << VELTRANE_BUILT_DATA;
    dataArchive = &demoArchive;
    return ::testing::AssertionSuccess();
}

bool WriteFramePng(const Frame& frame, const std::string& fileName) {
    // 640x480 at 4 bytes per pixel, the layout Frame::At indexes.
    return WriteBuildPicture(fileName, 640, 480, frame.rgba.data(), 4);
}

}  // namespace testsupport
