// The entry point on a real window and context: its failure paths with their
// messages and teardown order, leaving by Escape, by the window's closing and
// by the script's quit flag. The win32 layer's seam fails calls, records the
// message boxes, scripts the tick count and logs the calls in order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "demo/globals.h"
#include "demo/script.h"
#include "kernel/kernel.h"
#include "platform/fmod3/testing.h"
#include "platform/win32/testing.h"
#include "tests/support/archive_builder.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/demo_state.h"

namespace {

namespace wt = platform::win32::testing;
namespace ft = platform::fmod3::testing;

constexpr char kNoWindow[] = "Can't create an OpenGL window.";
constexpr char kNoData[] = "Can't load demo's data file";
constexpr char kNoScript[] = "Can't initialize demo's script";
constexpr char kNoMusic[] = "Can't initialize music system";

int RunWinMain() {
    static char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}

// The first index of `entry` in the call log, or the log's size.
size_t IndexOf(const std::string& entry) {
    const auto& log = wt::CallLog();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry) return i;
    return log.size();
}
size_t LastIndexOf(const std::string& entry) {
    const auto& log = wt::CallLog();
    for (size_t i = log.size(); i-- > 0;)
        if (log[i] == entry) return i;
    return log.size();
}
size_t CountOf(const std::string& entry) {
    size_t n = 0;
    for (const auto& e : wt::CallLog()) n += e == entry;
    return n;
}

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& b : wt::MessageBoxes()) {
        texts.push_back(b.text);
        EXPECT_EQ(b.caption, "ERROR") << b.text;
        EXPECT_EQ(b.type, static_cast<UINT>(MB_OK)) << b.text;
    }
    return texts;
}

// A small data file: the intro's pictures, no music module.
std::vector<uint8_t> IntroOnlyData() {
    using testsupport::BmpBuilder;
    testsupport::ArchiveBuilder archive;
    archive.Stored("logo_tamsk.bmp", BmpBuilder::Solid(64, 64, 0, 0, 96).bytes)
        .Compressed("font.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes)
        .Compressed("font_alpha.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes);
    return archive.Bytes();
}

// Every test runs WinMain in a working directory of its own, where it looks
// for "Data.bin".
class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        home_ = cwd;
        char pattern[] = "/tmp/veltrane_entryXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        testsupport::ResetDemoState();
        wt::Reset();
        ft::Reset();
        // Sound is mixed only on demand: the run is not tied to real time.
        ft::UseOutput(ft::Output::Manual);
        wt::DiscardSystemEvents();
        cursorBefore_ = wt::CursorCount();
    }
    void TearDown() override {
        kernel::ptrArrayRealloc = &realloc;
        std::remove((dir_ + "/Data.bin").c_str());
        if (!home_.empty()) {
            EXPECT_EQ(chdir(home_.c_str()), 0);
        }
        rmdir(dir_.c_str());
        testsupport::ResetDemoState();
        ft::Reset();
        wt::Reset();
    }

    void WriteData(const std::vector<uint8_t>& bytes) {
        std::ofstream out("Data.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    // What every way out shares: exit code 0, no kernel left, the desktop's
    // display mode back, the window class gone, the cursor as it was.
    void ExpectCleanExit(int result) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(dru_cKernel::GetInstance(), nullptr);
        EXPECT_FALSE(wt::DisplayModeChanged());
        EXPECT_EQ(wt::RegisteredClassCount(), 0);
        EXPECT_EQ(wt::CursorCount(), cursorBefore_);
    }

    std::string home_, dir_;
    int cursorBefore_ = 0;
};

TEST_F(EntryTest, WindowCreationFailures) {
    struct Case {
        const char* call;
        int times;
        std::vector<std::string> boxes;
        // A failure of the extension loader leaves the window for the kernel's
        // destructor, after the message; any other failure releases first.
        bool releasedAfterMessage;
    };
    const Case cases[] = {
        {"ChoosePixelFormat",
         1,
         {"dru_cKernel::Create() : ChoosePixelFormat() failed.", kNoWindow},
         false},
        {"wglCreateContext",
         1,
         {"dru_cKernel::Create() : wglCreateContext() failed.", kNoWindow},
         false},
        {"wglSwapIntervalEXT", -1, {kNoWindow}, true},
    };
    WriteData(IntroOnlyData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        wt::Reset();
        wt::FailCall(c.call, c.times);
        ExpectCleanExit(RunWinMain());
        EXPECT_EQ(BoxTexts(), c.boxes);
        const size_t box = IndexOf(std::string("MessageBoxA:") + kNoWindow);
        const size_t restore = LastIndexOf("ChangeDisplaySettingsA:restore");
        ASSERT_LT(restore, wt::CallLog().size());
        EXPECT_EQ(restore > box, c.releasedAfterMessage);
        EXPECT_EQ(LastIndexOf("UnregisterClassA") > box, c.releasedAfterMessage);
        // Nothing after the window: no archive, no script, no cursor change.
        EXPECT_EQ(dataArchive, nullptr);
        EXPECT_EQ(CountOf("ShowCursor:FALSE"), 0u);
    }
}

TEST_F(EntryTest, DataFileFailures) {
    struct Case {
        const char* what;
        bool present;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> good = IntroOnlyData();
    std::vector<uint8_t> badMagic = good;
    badMagic[0] ^= 0xFF;
    const Case cases[] = {
        {"absent", false, {}},
        {"bad magic number", true, badMagic},
        {"cut short", true, std::vector<uint8_t>(good.begin(), good.begin() + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("Data.bin");
        if (c.present) WriteData(c.bytes);
        wt::Reset();
        testsupport::ResetDemoState();
        ExpectCleanExit(RunWinMain());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoData});
        // Published even though it failed: empty, so loaders find nothing.
        EXPECT_EQ(dataArchive, &demoArchive);
        EXPECT_EQ(demoArchive.GetEntryCount(), 0);
        // The window was made, and is released after the message.
        const size_t box = IndexOf(std::string("MessageBoxA:") + kNoData);
        EXPECT_LT(IndexOf("ChangeDisplaySettingsA:fullscreen"), box);
        EXPECT_GT(LastIndexOf("ChangeDisplaySettingsA:restore"), box);
        EXPECT_GT(LastIndexOf("DestroyWindow"), box);
        EXPECT_LT(LastIndexOf("DestroyWindow"), wt::CallLog().size());
        EXPECT_EQ(CountOf("ShowCursor:FALSE"), 0u);
    }
}

TEST_F(EntryTest, ScriptFailureTearsDownWithoutRunning) {
    WriteData(IntroOnlyData());
    // The first part list block taken after the archive's directory is read
    // is the script's: refusing it once loses the music part's record.
    static bool refused;
    refused = false;
    kernel::ptrArrayRealloc = [](void* block, size_t bytes) -> void* {
        if (block == nullptr && !refused && demoArchive.GetEntryCount() > 0) {
            refused = true;
            return nullptr;
        }
        return realloc(block, bytes);
    };
    ExpectCleanExit(RunWinMain());
    EXPECT_TRUE(refused);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoScript});
    // No frame ran: the cursor was never hidden, no part was started (the
    // music part would have reported the missing module).
    EXPECT_EQ(CountOf("ShowCursor:FALSE"), 0u);
    EXPECT_EQ(demoArchive.GetEntryCount(), 0);  // closed
    const size_t box = IndexOf(std::string("MessageBoxA:") + kNoScript);
    EXPECT_GT(LastIndexOf("DestroyWindow"), box);
    EXPECT_LT(LastIndexOf("DestroyWindow"), wt::CallLog().size());
}

// The frame whose pump takes Escape completes; the next poll leaves. The
// running parts end in the teardown, while the context is still current.
TEST_F(EntryTest, EscapeEndsTheRunAfterTheFrameThatTookIt) {
    WriteData(IntroOnlyData());
    wt::PushKey(VK_ESCAPE, true);
    ExpectCleanExit(RunWinMain());
    // That one frame started the music part (no module: its message) and
    // the intro.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoMusic});
    const size_t hidden = IndexOf("ShowCursor:FALSE");
    const size_t music = IndexOf(std::string("MessageBoxA:") + kNoMusic);
    const size_t shown = IndexOf("ShowCursor:TRUE");
    EXPECT_LT(hidden, music);
    EXPECT_LT(music, shown);
    EXPECT_LT(shown, LastIndexOf("ChangeDisplaySettingsA:restore"));
    EXPECT_EQ(CountOf("ShowCursor:FALSE"), 1u);
    EXPECT_EQ(CountOf("ShowCursor:TRUE"), 1u);
    // The intro's deinit freed what its init loaded, its GL textures and
    // font lists with them: the parts end before the window and its context
    // go, so each deletion found the context current.
    EXPECT_EQ(texIntroLogo.GetPixels(), nullptr);
    EXPECT_EQ(texFontIntro.GetPixels(), nullptr);
    EXPECT_GE(CountOf("wglGetCurrentContext:context"), 3u);
    EXPECT_EQ(CountOf("wglGetCurrentContext:none"), 0u);
    EXPECT_LT(LastIndexOf("wglGetCurrentContext:context"), IndexOf("wglMakeCurrent:none"));
    EXPECT_EQ(demoArchive.GetEntryCount(), 0);
    EXPECT_EQ(quitFlag, 0);
    EXPECT_EQ(ft::CurrentOutput(), ft::Output::None);
}

// A clock that jumps past the end part's far end (10:00.000) in one frame,
// as after minutes minimised or stalled: the end part never runs, the
// script runs out and the kernel stops playing, which ends the loop by
// itself. The Escape queued behind a few other keys is never reached.
TEST_F(EntryTest, AScriptThatRanOutEndsTheRun) {
    WriteData(IntroOnlyData());
    for (int i = 0; i < 3; ++i) wt::PushKey(VK_SPACE, true);
    wt::PushKey(VK_ESCAPE, true);
    // Every read of the tick count moves it 400 s: the first frame arms the
    // clock and advances it at least two reads later, 800 s on.
    wt::SetTickCount(1000, 400000);
    ExpectCleanExit(RunWinMain());
    EXPECT_EQ(GetKeyState(VK_ESCAPE) & 0x8000, 0);
    EXPECT_EQ(quitFlag, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoMusic});
    // The intro ended in the frame that found the script run out.
    EXPECT_EQ(texIntroLogo.GetPixels(), nullptr);
    EXPECT_EQ(texFontIntro.GetPixels(), nullptr);
    EXPECT_EQ(CountOf("ShowCursor:TRUE"), 1u);
    EXPECT_EQ(demoArchive.GetEntryCount(), 0);
}

// Minimised, a pass takes its message and draws nothing, so no part starts;
// the loop does not wait and still leaves on Escape.
TEST_F(EntryTest, MinimisedTheLoopPollsWithoutDrawing) {
    WriteData(IntroOnlyData());
    wt::PushMinimize();
    wt::PushKey(VK_ESCAPE, true);
    ExpectCleanExit(RunWinMain());
    // The music part never started: it would have reported the missing module.
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_EQ(CountOf("ShowCursor:FALSE"), 1u);
    EXPECT_EQ(CountOf("ShowCursor:TRUE"), 1u);
    EXPECT_EQ(demoArchive.GetEntryCount(), 0);
}

// Closed through the window system: the kernel tears the window down inside
// its window procedure, the loop ends, and the rest of the teardown neither
// fails nor reports anything.
TEST_F(EntryTest, ClosingTheWindowEndsTheRun) {
    WriteData(IntroOnlyData());
    wt::PushKey(VK_SPACE, true);  // taken by the first frame
    wt::PushQuit();               // taken by the second pass
    ExpectCleanExit(RunWinMain());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNoMusic});
    EXPECT_EQ(CountOf("ShowCursor:TRUE"), 1u);
    EXPECT_LT(IndexOf("DestroyWindow"), IndexOf("ShowCursor:TRUE"));
    EXPECT_EQ(texIntroLogo.GetPixels(), nullptr);
    EXPECT_EQ(demoArchive.GetEntryCount(), 0);
    EXPECT_EQ(ft::CurrentOutput(), ft::Output::None);
}

// The whole script on the real data file, with a tick count that races
// ahead: every scene starts, runs and ends, and the end part's quit flag
// ends the run.
TEST_F(EntryTest, TheScriptRunsToItsEnd) {
    std::ifstream data(VELTRANE_BUILT_DATA, std::ios::binary);
    ASSERT_TRUE(data.good()) << "the build makes Data.bin";
    WriteData(std::vector<uint8_t>(std::istreambuf_iterator<char>(data), {}));
    // A frame reads the tick count about three times: about one second of
    // demo time per frame.
    wt::SetTickCount(1000, 300);
    ExpectCleanExit(RunWinMain());
    EXPECT_EQ(quitFlag, 1);
    EXPECT_TRUE(wt::MessageBoxes().empty());
    EXPECT_EQ(CountOf("ShowCursor:TRUE"), 1u);
    EXPECT_EQ(ft::CurrentOutput(), ft::Output::None);
    // Every scene released its pictures, except the two that nobody frees.
    for (const auto& entry : demo::kSceneTextures) {
        const bool kept = entry.texture == &texScreenMask || entry.texture == &texFake;
        EXPECT_EQ(entry.texture->GetPixels() != nullptr, kept) << entry.name;
    }
}

}  // namespace
