// The bitmap font's display lists, its text calls and its layout arithmetic,
// against the recording fake GL.

#include "resources/font.h"
#include "tests/support/fake_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using testsupport::FakeGlCalls;
using testsupport::GlCall;

// The calls compiled into each list, by list name.
std::map<GLuint, std::vector<GlCall>> CompiledLists() {
    // Groups the recorded calls between each glNewList and glEndList under the list name in its
    // first argument. lists[current] creates an entry so that a list compiled empty still appears,
    // and calls outside any list are ignored.
    std::map<GLuint, std::vector<GlCall>> lists;
    GLuint current = 0;
    bool open = false;
    for (const GlCall& c : FakeGlCalls()) {
        if (c.name == "glNewList") {
            current = GLuint(c.args[0]);
            EXPECT_EQ(c.args[1], GL_COMPILE);
            open = true;
            lists[current];
        } else if (c.name == "glEndList") {
            open = false;
        } else if (open) {
            lists[current].push_back(c);
        }
    }
    return lists;
}

class FontFakeGl : public ::testing::Test {
protected:
    // The fake GL records globally, so it is cleared before each test.
    void SetUp() override { testsupport::ResetFakeGl(); }
};

TEST_F(FontFakeGl, NineteenBlocksOfGlyphCellsWithTheirAdvances) {
    CreateFontLists();
    // 5120 lists are 20 blocks of 256, and the fake hands out base 1.
    EXPECT_EQ(FakeGlCalls({"glGenLists"}), (std::vector<GlCall>{{"glGenLists", {5120}}}));
    const GLuint base = listBase;
    EXPECT_EQ(base, 1u);
    const auto lists = CompiledLists();
    // Blocks 1 to 19 are compiled; block 0, for sizes under 8, has no lists.
    ASSERT_EQ(lists.size(), 19u * 256u);
    EXPECT_EQ(lists.begin()->first, base + 256) << "block 0 stays empty";
    EXPECT_EQ(lists.rbegin()->first, base + 5119);

    // Block s holds cells of a = 8s pixels. Call 6 is the third vertex (a, a), and the last call
    // advances by a - a/3 in integer division, e.g. 32 - 10 = 22 and 152 - 50 = 102.
    for (int s = 1; s < 20; ++s) {
        const int a = 8 * s;
        const auto& glyph0 = lists.at(base + 256 * s);
        ASSERT_EQ(glyph0.size(), 11u);
        EXPECT_EQ(glyph0[6], (GlCall{"glVertex2i", {double(a), double(a)}})) << "cell " << a;
        EXPECT_EQ(glyph0[10], (GlCall{"glTranslated", {double(a - a / 3), 0, 0}}));
    }
    // The advances the demo's sizes draw with.
    const std::map<int, double> advance = {{16, 11}, {24, 16}, {32, 22},  {48, 32},
                                           {64, 43}, {96, 64}, {8, 6},    {152, 102}};
    for (const auto& [cell, step] : advance)
        EXPECT_EQ(lists.at(base + 256 * (cell / 8)).back().args[0], step) << "cell " << cell;
}

// Glyph g uses column g % 16 and grid row g / 16, with the row flipped in t: glyph 255 (column 15,
// row 15) has u 0.9375 and vBot 0.
TEST_F(FontFakeGl, GlyphCellsComeFromTheFlippedGrid) {
    CreateFontLists();
    const auto lists = CompiledLists();
    struct Case {
        const char* name;
        int glyph;
        float u, vBot;
    };
    // 'A' is glyph 33 in set 0 (column 1, grid row 2) and 161 in set 1
    // (column 1, grid row 10); grid row r spans t 1 - (r+1)/16 to 1 - r/16.
    const Case cases[] = {
        {"'A' in set 0", 33, 0.0625f, 1.0f - 2 * 0.0625f - 0.0625f},
        {"'A' in set 1", 161, 0.0625f, 1.0f - 10 * 0.0625f - 0.0625f},
        {"glyph 0", 0, 0.0f, 0.9375f},
        {"glyph 255", 255, 0.9375f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float u1 = c.u + 0.0625f, vTop = c.vBot + 0.0625f;
        const std::vector<GlCall> expect = {
            {"glBegin", {GL_QUADS}},
            {"glTexCoord2f", {c.u, c.vBot}},  {"glVertex2i", {0, 0}},
            {"glTexCoord2f", {u1, c.vBot}},   {"glVertex2i", {32, 0}},
            {"glTexCoord2f", {u1, vTop}},     {"glVertex2i", {32, 32}},
            {"glTexCoord2f", {c.u, vTop}},    {"glVertex2i", {0, 32}},
            {"glEnd", {}},
            {"glTranslated", {22, 0, 0}},
        };
        // Block 4 is the 32-pixel cell: a quad from 0 to 32 and an advance of 22.
        EXPECT_EQ(lists.at(listBase + 4 * 256 + c.glyph), expect);
    }
}

// The list base offset is size/8 blocks of 256, plus 128 for set 1, minus 32 so a text byte
// indexes its glyph: 'A' (65) in set 1 at size 32 calls 4*256 + 128 + 65 - 32, which is glyph 161
// of block 4. Set 2 uses set 1's offset, and 23/8 = 2 picks block 2.
TEST_F(FontFakeGl, PrintTextCallsOneListPerByteInsideTheFixedFrame) {
    CreateFontLists();
    const GLuint base = listBase;
    struct Case {
        const char* name;
        int set, size;
        double listBaseOffset;
    };
    const Case cases[] = {
        {"set 1, size 32", 1, 32, 4 * 256 + 128 - 32},
        {"set 0, size 32", 0, 32, 4 * 256 - 32},
        {"set 2 draws set 1", 2, 16, 2 * 256 + 128 - 32},
        {"size 23 rounds down to 16", 1, 23, 2 * 256 + 128 - 32},
        {"size 24", 0, 24, 3 * 256 - 32},
        {"size 7 selects the empty block", 1, 7, 128 - 32},
    };
    const char* text = "AB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetFakeGl();
        // Depth test off and a 640 x 480 orthographic frame, with both matrices pushed before
        // drawing and popped after, in that order.
        PrintText(100, 50, text, c.set, c.size);
        const std::vector<GlCall> expect = {
            {"glDisable", {GL_DEPTH_TEST}},
            {"glMatrixMode", {GL_PROJECTION}},
            {"glPushMatrix", {}},
            {"glLoadIdentity", {}},
            {"glOrtho", {0, 640, 0, 480, -1, 1}},
            {"glMatrixMode", {GL_MODELVIEW}},
            {"glPushMatrix", {}},
            {"glLoadIdentity", {}},
            {"glTranslated", {100, 50, 0}},
            {"glListBase", {base + c.listBaseOffset}},
            {"glCallLists", {2, GL_UNSIGNED_BYTE, double(reinterpret_cast<uintptr_t>(text))}},
            {"glMatrixMode", {GL_PROJECTION}},
            {"glPopMatrix", {}},
            {"glMatrixMode", {GL_MODELVIEW}},
            {"glPopMatrix", {}},
            {"glEnable", {GL_DEPTH_TEST}},
        };
        EXPECT_EQ(FakeGlCalls(), expect);
    }
    testsupport::ResetFakeGl();
    // An empty string skips glCallLists but still restores the matrices and depth test.
    PrintText(0, 0, "", 0, 32);
    EXPECT_TRUE(FakeGlCalls({"glCallLists"}).empty()) << "an empty string draws nothing";
    EXPECT_EQ(FakeGlCalls().back(), (GlCall{"glEnable", {GL_DEPTH_TEST}}));
}

TEST_F(FontFakeGl, EveryBuildTakesAFreshRange) {
    CreateFontLists();
    const GLuint first = listBase;
    // The second build's base is 5120 past the first, so the two ranges do not overlap.
    CreateFontLists();
    EXPECT_EQ(listBase, first + 5120);
    // No context is current in these tests: deleting is then nothing to do
    // (deleting with a context is checked under a real one).
    testsupport::ResetFakeGl();
    // No GL context is current here, so DeleteFontLists issues no calls and leaves listBase
    // unchanged.
    DeleteFontLists();
    EXPECT_TRUE(FakeGlCalls().empty());
    EXPECT_EQ(listBase, first + 5120);
}

TEST(FontLayout, CentredAndRightAlignedPositions) {
    struct Case {
        bool centred;
        int a, n, x;
    };
    // Lengths 6 and 7, and likewise 8 and 9, centre at the same x.
    const Case cases[] = {
        {true, 33, 7, 245},   {true, 33, 8, 220},   {true, 33, 9, 220},  {true, 33, 12, 195},
        {true, 33, 16, 145},  {true, 33, 6, 245},   {true, 36, 21, 75},  {true, 97, 5, 173},
        {false, 25, 14, 394}, {false, 49, 14, 159},
    };
    for (const Case& c : cases) {
        const int x = c.centred ? GetCenteredTextX(c.a, c.n) : GetRightAlignedTextX(c.a, c.n);
        EXPECT_EQ(x, c.x) << (c.centred ? "centred" : "right-aligned") << " a=" << c.a
                          << " n=" << c.n;
    }
}

}  // namespace
