/*
 * SetUp resets the fake GL and demo state, stores each name in kPictures as an 8 by 8 solid BMP in
 * an archive, writes it to a temporary file, opens it into demoArchive and publishes it through
 * dataArchive. TearDown resets the demo state before it drops the file.
 */
#include "tests/unit/demo/scene_frames_fixture.h"

#include "demo/globals.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"

namespace testsupport {

namespace {

const char* const kPictures[] = {
    "super_ciel.bmp",  "skin.bmp",        "eye.bmp",         "cheveux.bmp",
    "plume.bmp",       "greetscreen.bmp", "greetscreen_alpha.bmp",
    "font.bmp",        "font_alpha.bmp",  "staticmetal.bmp", "steelchrome.bmp",
    "picdesign.bmp",   "picdesign_alpha.bmp", "text_tunnel.bmp", "chrometxt.bmp",
    "twirl.bmp",       "twirl_alpha.bmp",
};

}  // namespace

void SceneFrames::SetUp() {
    testsupport::ResetFakeGl();
    testsupport::ResetDemoState();
    testsupport::ArchiveBuilder archive;
    for (const char* name : kPictures)
        archive.Stored(name, testsupport::BmpBuilder::Solid(8, 8, 200, 100, 50).bytes);
    data_ = std::make_unique<testsupport::TempFile>(archive.Bytes());
    ASSERT_TRUE(demoArchive.Open(data_->c_str()));
    dataArchive = &demoArchive;
}

void SceneFrames::TearDown() {
    // The demo state is reset while the archive's file still exists.
    testsupport::ResetDemoState();
    data_.reset();
}

}  // namespace testsupport
