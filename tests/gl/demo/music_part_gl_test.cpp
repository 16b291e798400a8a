// The music part through the real sound layer, driven by its manual output:
// a generated module's Zxx cues raise the count and write the window title,
// and a module that cannot be loaded is reported once.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "demo/globals.h"
#include "demo/music_part.h"
#include "demo/sync.h"
#include "kernel/part.h"
#include "platform/fmod3/testing.h"
#include "platform/win32/testing.h"
#include "tests/support/archive_builder.h"
#include "tests/support/demo_state.h"
#include "tests/support/gl_window.h"
#include "tests/gl/demo/demo_fixture.h"
#include "tools/xm/xm_writer.h"

namespace {

namespace fmod_testing = platform::fmod3::testing;
namespace win_testing = platform::win32::testing;

// Speed 6 at 125 BPM: one row every 120 ms.
constexpr uint32_t kRowMs = 120;

// One pattern of 32 rows: a note-less cue channel with Z effects on the
// given rows, and a quiet tone on the other so the module is not empty.
std::vector<uint8_t> CueModule(const std::vector<int>& cueRows) {
    tools::xm::Module m;
    m.name = "cues";
    m.channels = 2;
    m.orders = {0};
    tools::xm::Pattern p(32, m.channels);
    p.At(0, 1, m.channels).note = tools::xm::Note(0, 4);
    p.At(0, 1, m.channels).instrument = 1;
    for (int row : cueRows) {
        p.At(row, 0, m.channels).effect = tools::xm::EffectCode('Z');
        p.At(row, 0, m.channels).param = static_cast<uint8_t>(row);
    }
    m.patterns.push_back(p);
    tools::xm::Instrument tone;
    tone.name = "tone";
    tone.hasSample = true;
    for (int i = 0; i < 64; ++i) tone.sample.pcm8.push_back(static_cast<int8_t>(i < 32 ? 20 : -20));
    tone.sample.loop = tools::xm::Loop::Forward;
    tone.sample.loopLength = 64;
    tone.sample.volume = 8;
    m.instruments.push_back(tone);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(tools::xm::Write(m, bytes), tools::xm::WriteError::None);
    return bytes;
}

class MusicPartGl : public ::testing::Test {
protected:
    void SetUp() override {
        win_testing::Reset();
        fmod_testing::Reset();
        fmod_testing::UseOutput(fmod_testing::Output::Manual);
        ASSERT_TRUE(window.Open()) << window.error;
        testsupport::ResetDemoState();
    }
    void TearDown() override {
        MusicDeinit();
        fmod_testing::Reset();
        testsupport::ResetDemoState();
        window.Close();
    }
    std::string Title() { return win_testing::WindowTitle(window.Kernel().window.load()); }

    testsupport::GlWindow window;
};

TEST_F(MusicPartGl, CountsTheModulesCuesAndWritesTheTitle) {
    testsupport::TempFile data =
        testsupport::ArchiveBuilder().Compressed("veltrane.oxm", CueModule({2, 5, 9})).File();
    testsupport::PublishedArchive published(data.c_str());
    ASSERT_TRUE(published.ok);
    window.Kernel().time = 65250;
    const std::string created = Title();

    ASSERT_TRUE(MusicInit(0, 227001));
    EXPECT_EQ(syncCount.load(), 0u);
    ASSERT_TRUE(MusicRun(1.0f));
    // Rows 0 and 1: no cue yet, the title is still the one creation gave.
    fmod_testing::Advance(2 * kRowMs - 20);
    EXPECT_EQ(syncCount.load(), 0u);
    EXPECT_EQ(Title(), created);
    // The first cue: the count is already 1 when its title is formed.
    fmod_testing::Advance(40);
    EXPECT_EQ(syncCount.load(), 1u);
    EXPECT_EQ(Title(), "sync_buffer= 1  CurrentTime = 1:05:0250");
    window.Kernel().time = 119999;
    fmod_testing::Advance(8 * kRowMs);
    EXPECT_EQ(syncCount.load(), 3u);
    EXPECT_EQ(Title(), "sync_buffer= 3  CurrentTime = 1:59:0999");
    EXPECT_TRUE(win_testing::MessageBoxes().empty());
}

TEST_F(MusicPartGl, ModuleWithoutCuesLeavesCountAndTitleAlone) {
    testsupport::TempFile data =
        testsupport::ArchiveBuilder().Stored("veltrane.oxm", CueModule({})).File();
    testsupport::PublishedArchive published(data.c_str());
    const std::string created = Title();
    ASSERT_TRUE(MusicInit(0, 227001));
    MusicRun(1.0f);
    fmod_testing::Advance(40 * kRowMs);
    EXPECT_EQ(syncCount.load(), 0u);
    EXPECT_EQ(Title(), created);
}

// With a clocked output the cues arrive on the thread that mixes: the count is
// seen at once, and the title waits for the window's thread to take it at
// its next message pump.
TEST_F(MusicPartGl, TitleFromTheSoundThreadIsAppliedByThePump) {
    fmod_testing::UseOutput(fmod_testing::Output::Silent);
    testsupport::TempFile data =
        testsupport::ArchiveBuilder().Compressed("veltrane.oxm", CueModule({1})).File();
    testsupport::PublishedArchive published(data.c_str());
    window.Kernel().time = 13007;
    ASSERT_TRUE(MusicInit(0, 227001));
    MusicRun(1.0f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (syncCount.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(syncCount.load(), 1u);
    // The callback raises the count before it hands the title over, so the
    // pump that first sees the count may come before the hand-over.
    const std::string expected = "sync_buffer= 1  CurrentTime = 0:13:0007";
    do {
        window.Kernel().Update();
        if (Title() == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(Title(), expected);
}

// Through the scheduler, as the script runs it: the failed init shows its
// message once, and the part then runs from the next frame without a second
// init; no cue is ever counted.
TEST_F(MusicPartGl, FailedLoadIsReportedOnceAndThePartRunsOnSilently) {
    testsupport::TempFile data = testsupport::SceneArchive().File();
    testsupport::PublishedArchive published(data.c_str());
    dru_cDemoKernel& kernel = window.Kernel();
    const dru_cPart music(MusicInit, MusicRun, MusicDeinit, 0, 0, 0, 3, 47, 1);
    ASSERT_TRUE(kernel.AddPart(&music, false));
    kernel.SetState(dru_cDemoKernel::Playing);
    kernel.time = 0;
    win_testing::SetTickCount(1000, 16);
    for (int frame = 0; frame < 5; ++frame) kernel.Render();

    const auto& boxes = win_testing::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't initialize music system");
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    ASSERT_EQ(kernel.parts.count, 1u);
    EXPECT_TRUE(kernel.parts.items[0]->running);
    EXPECT_EQ(demoMusic.song, nullptr);
    fmod_testing::Advance(1000);
    EXPECT_EQ(syncCount.load(), 0u);
    kernel.RemoveAllParts();
}

}  // namespace
