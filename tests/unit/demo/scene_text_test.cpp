// Call-sequence tests of the two text scenes: where each line of text goes.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo/credits.h"
#include "demo/scene_end.h"
#include "demo/scene_intro.h"
#include "demo/sync.h"
#include "resources/font.h"
#include "tests/support/demo_state.h"
#include "tests/support/fake_gl.h"

namespace {

struct PrintedLine {
    double x, y;
    double length;
};

// Each PrintText call places its line with glTranslated(x, y, 0) and draws
// it with one glCallLists over its characters (none for an empty line, whose
// length stays -1 here).
std::vector<PrintedLine> PrintedLines() {
    std::vector<PrintedLine> lines;
    for (const auto& c : testsupport::FakeGlCalls({"glTranslated", "glCallLists"})) {
        if (c.name == "glTranslated") {
            lines.push_back({c.args[0], c.args[1], -1});
        } else {
            EXPECT_FALSE(lines.empty());
            if (!lines.empty()) lines.back().length = c.args[0];
        }
    }
    return lines;
}

// The font's lists exist, as after a text scene's init.
class TextScene : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetFakeGl();
        testsupport::ResetDemoState();
        CreateFontLists();
    }
    void TearDown() override { testsupport::ResetDemoState(); }
};

TEST_F(TextScene, IntroCueCountPicksTheLines) {
    struct Case {
        uint32_t cue;
        std::vector<PrintedLine> lines;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {{245, 50, 8}}},
        {3, {{220, 50, 9}}},
        {4, {{220, 50, 9}, {145, 18, 16}}},
        {5, {{195, 50, 12}}},
        {6, {{245, 50, 6}}},
        {7, {}},
        {48, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        syncCount = c.cue;
        testsupport::ResetFakeGl();
        IntroRun(1.0f);
        auto got = PrintedLines();
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.lines[i].x);
            EXPECT_EQ(got[i].y, c.lines[i].y);
            EXPECT_EQ(got[i].length, c.lines[i].length);
        }
    }
    EXPECT_EQ(std::strlen(demo::kIntroEventName), 12u);
}

TEST_F(TextScene, IntroTextIsBlendedByAlphaAndBlendingEndsOff) {
    syncCount = 4;
    testsupport::ResetFakeGl();
    IntroRun(1.0f);
    auto calls = testsupport::FakeGlCalls({"glEnable", "glDisable", "glBlendFunc", "glColor3f"});
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], (testsupport::GlCall{"glEnable", {GL_BLEND}}));
    EXPECT_EQ(calls[1], (testsupport::GlCall{"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}}));
    EXPECT_EQ(calls[calls.size() - 2], (testsupport::GlCall{"glColor3f", {1, 1, 1}}));
    EXPECT_EQ(calls.back(), (testsupport::GlCall{"glDisable", {GL_BLEND}}));
}

TEST_F(TextScene, EndScrollerLinesStandSixteenPixelsApartTruncatedTowardZero) {
    creditsScroll = 100.5f;
    testsupport::ResetFakeGl();
    DrawCredits();
    auto lines = PrintedLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kCreditLineCount));
    // Empty lines are issued as well, as calls over no characters.
    for (int i = 0; i < kCreditLineCount; ++i) {
        EXPECT_EQ(lines[i].x, 110);
        size_t length = std::strlen(creditsText[i]);
        EXPECT_EQ(lines[i].length, length == 0 ? -1.0 : static_cast<double>(length)) << i;
    }
    EXPECT_EQ(lines[0].y, 100);
    EXPECT_EQ(lines[6].y, 4);
    EXPECT_EQ(lines[7].y, -11);
    EXPECT_EQ(lines[179].y, static_cast<int>(-16 * 179 + 100.5));
}

TEST_F(TextScene, EndScrollerScrollGrowsAfterDrawingByStepTimesPace) {
    struct Case {
        float step;
        float moved;
    };
    const Case cases[] = {{1.0f, 0.29333332f}, {2.0f, 0.58666664f}};
    for (const Case& c : cases) {
        creditsScroll = 0.0f;
        testsupport::ResetFakeGl();
        EndScrollerRun(c.step);
        // The frame was drawn at the old scroll: line 0 on the bottom edge,
        // line 1 below it.
        auto lines = PrintedLines();
        ASSERT_EQ(lines.size(), static_cast<size_t>(kCreditLineCount));
        EXPECT_EQ(lines[0].y, 0);
        EXPECT_EQ(lines[1].y, -16);
        EXPECT_EQ(creditsScroll, c.moved);
    }
}

}  // namespace
