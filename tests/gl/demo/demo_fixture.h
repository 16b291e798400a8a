#pragma once
// What the demo's GL tests share: a window with a current context, and a
// small data archive published through dataArchive the way the entry point
// publishes "Data.bin".

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/archive_builder.h"
#include "tests/support/gl_window.h"

namespace testsupport {

// The fixture pictures: a dark blue logo, a font whose every glyph is an
// opaque white square (so a printed line is a white box of known extent),
// and a small "fake.bmp".
constexpr uint8_t kLogoRgb[3] = {0, 0, 96};
// The sky of the greetings and morph scenes, and the tunnel's wall; their
// overlay pictures are fully transparent.
constexpr uint8_t kSkyRgb[3] = {40, 90, 200};
constexpr uint8_t kTunnelRgb[3] = {0, 120, 0};
testsupport::ArchiveBuilder SceneArchive();

// Opens `path` into demoArchive and publishes it; closes and unpublishes on
// destruction.
class PublishedArchive {
public:
    explicit PublishedArchive(const char* path);
    ~PublishedArchive();
    bool ok = false;
};

// Top-down RGBA pixels of the back buffer.
struct Frame {
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int yFromTop) const { return &rgba[(yFromTop * 640 + x) * 4]; }
};

// Writes the frame into the build folder as `fileName`.
bool WriteFramePng(const Frame& frame, const std::string& fileName);

// One frame of a scene's run callback into a cleared back buffer, read back.
Frame DrawFrame(const testsupport::GlWindow& window, bool (*run)(float), float step = 1.0f);

// What every scene test starts from: a clean win32 layer, a 640x480 window
// with a current context, the given pictures published as the data archive
// and the demo's shared state as the program starts it. Each test ends with
// that state reset again, every scene texture freed while the context is
// current.
class SceneGlTest : public ::testing::Test {
protected:
    explicit SceneGlTest(const testsupport::ArchiveBuilder& pictures)
        : data(pictures.File()), published(data.c_str()) {}
    void SetUp() override;
    void TearDown() override;
    Frame Draw(bool (*run)(float), float step = 1.0f) { return DrawFrame(window, run, step); }
    // Publishes the generated data file in place of the fixture pictures,
    // for the tests that show what a viewer sees.
    ::testing::AssertionResult PublishBuiltData();

    testsupport::GlWindow window;
    testsupport::TempFile data;
    PublishedArchive published;
};

}  // namespace testsupport
