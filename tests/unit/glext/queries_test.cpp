// The extension loader's queries: whole-word matching against the GL and WGL
// extension strings, the version flags, the flag record's layout and the
// list of found names.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/glext/loader_fixture.h"

#include <GL/gl.h>

namespace testsupport {
namespace {

// Counts glGetString(GL_EXTENSIONS) calls in the fake GL log, to show whether a query read the
// string.
size_t GlExtensionFetches() {
    size_t n = 0;
    for (const GlCall& c : FakeGlCalls({"glGetString"}))
        if (c.args.at(0) == GL_EXTENSIONS) ++n;
    return n;
}

// `found` is the expected return of the query for `name` against `extensions`.
struct WordCase {
    const char* what;
    const char* extensions;  // null: the driver gives no string
    const char* name;
    int32_t found;
};

const WordCase kWordCases[] = {
    {"alone", "GL_EXT_abgr", "GL_EXT_abgr", 1},
    {"first of several", "GL_EXT_abgr GL_EXT_bgra", "GL_EXT_abgr", 1},
    {"last, no trailing space", "GL_EXT_bgra GL_EXT_abgr", "GL_EXT_abgr", 1},
    {"last, trailing space", "GL_EXT_bgra GL_EXT_abgr ", "GL_EXT_abgr", 1},
    {"after a double space", "GL_EXT_bgra  GL_EXT_abgr", "GL_EXT_abgr", 1},
    {"inside a longer name first, whole later",
     "GL_NV_vertex_program1_1 GL_NV_vertex_program2 GL_NV_vertex_program", "GL_NV_vertex_program",
     1},
    {"only the start of longer names", "GL_NV_texture_shader2 GL_NV_texture_shader3",
     "GL_NV_texture_shader", 0},
    {"only the start of a sibling", "GL_NV_register_combiners2", "GL_NV_register_combiners", 0},
    {"start of a sibling", "GL_ARB_shadow_ambient", "GL_ARB_shadow", 0},
    {"only the end of a longer name", "XGL_EXT_abgr GL_EXT_bgra", "GL_EXT_abgr", 0},
    {"written twice without a space", "GL_EXT_abgrGL_EXT_abgr", "GL_EXT_abgr", 0},
    {"other letter case", "gl_ext_abgr GL_EXT_ABGR", "GL_EXT_abgr", 0},
    {"empty string", "", "GL_EXT_abgr", 0},
    {"no string", nullptr, "GL_EXT_abgr", 0},
};

// The found list is emptied before each case, so it shows only this query's entry: the name and
// one space, or nothing.
TEST_F(ExtLoaderTest, GlNameIsFoundOnlyAsAWholeWord) {
    for (const WordCase& c : kWordCases) {
        SCOPED_TRACE(c.what);
        ResetFakeGl();
        extFoundList[0] = '\0';
        FakeGl().extensions = c.extensions;
        EXPECT_EQ(ExtQueryGLExtension(c.name), c.found);
        EXPECT_STREQ(extFoundList, c.found ? (std::string(c.name) + " ").c_str() : "");
    }
}

// Turning off the EXT function and installing the ARB one straight from the scripted
// wglGetProcAddress makes the queries read `arbString`. No WGL match is ever added to the found
// list.
TEST_F(ExtLoaderTest, WglNameIsFoundOnlyAsAWholeWordAndNeverListed) {
    ScriptedWgl().extStringFunction = false;
    glext::wglGetExtensionsStringARB =
        reinterpret_cast<glext::PFNWGLGETEXTENSIONSSTRINGARBPROC>(
            reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetExtensionsStringARB")));
    for (const WordCase& c : kWordCases) {
        SCOPED_TRACE(c.what);
        ScriptedWgl().arbString = c.extensions;
        EXPECT_EQ(ExtQueryWGLExtension(c.name), c.found);
    }
    EXPECT_STREQ(extFoundList, "");
}

TEST_F(ExtLoaderTest, WholeWordMatchAgreesWithSplittingOnSpaces) {
    // Short strings over a tiny alphabet hit every overlap of names and
    // spaces; a name counts exactly when it is one of the space-separated
    // tokens (empty tokens between double spaces included).
    const char* const names[] = {"a", "ab", "ba", "aba", "bab"};
    // A fixed-seed linear congruential generator, so every run checks the same 20000 strings.
    uint32_t state = 12345;
    for (int round = 0; round < 20000; ++round) {
        std::string list;
        state = state * 1664525u + 1013904223u;
        // The top four bits give a length from 0 to 15.
        const int length = static_cast<int>(state >> 28);
        for (int i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            // Each character is 'a', 'b' or a space, picked by the high byte modulo 3.
            list += "ab "[(state >> 24) % 3];
        }
        // Starts with one empty token so that leading, trailing and doubled spaces all yield empty
        // tokens. These match no name, since every name is non-empty.
        std::vector<std::string> tokens(1);
        for (char ch : list) {
            if (ch == ' ')
                tokens.emplace_back();
            else
                tokens.back() += ch;
        }
        FakeGl().extensions = list.c_str();
        for (const char* name : names) {
            const bool expected = std::find(tokens.begin(), tokens.end(), name) != tokens.end();
            extFoundList[0] = '\0';
            ASSERT_EQ(ExtQueryGLExtension(name), expected ? 1 : 0)
                << "\"" << list << "\" / " << name;
        }
    }
}

// An empty name, or one with a space, fails both queries before either extension string is
// fetched, and leaves the found list as it was.
TEST_F(ExtLoaderTest, NameWithASpaceOrEmptyIsRejectedWithoutFetchingTheString) {
    FakeGl().extensions = "GL_EXT_abgr GL_EXT_bgra";
    std::strcpy(extFoundList, "GL_ARB_shadow ");
    for (const char* name : {"", "GL_EXT_abgr GL_EXT_bgra", "GL_EXT_abgr ", " GL_EXT_abgr"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExtQueryGLExtension(name), 0);
        EXPECT_EQ(ExtQueryWGLExtension(name), 0);
    }
    EXPECT_EQ(GlExtensionFetches(), 0u);
    EXPECT_TRUE(ScriptedWgl().arbStringDcs.empty());
    EXPECT_STREQ(extFoundList, "GL_ARB_shadow ");
}

// Nothing is cached between queries: the second query sees the new string and reports 0.
TEST_F(ExtLoaderTest, EveryGlQueryFetchesTheStringAfresh) {
    FakeGl().extensions = "GL_EXT_abgr";
    EXPECT_EQ(ExtQueryGLExtension("GL_EXT_abgr"), 1);
    FakeGl().extensions = "GL_EXT_bgra";
    EXPECT_EQ(ExtQueryGLExtension("GL_EXT_abgr"), 0);
    EXPECT_EQ(GlExtensionFetches(), 2u);
}

struct WglSourceCase {
    const char* what;
    bool arbFunction;
    bool extFunction;
    const char* arbString;
    const char* extString;
    // The expected flag for "WGL_EXT_swap_control" after ExtInitWGL.
    int32_t found;  // of "WGL_EXT_swap_control"
};

// Whenever the ARB function resolves, its string alone is searched, even when it is null, as in
// the third case. The EXT string is read only without the ARB function. Each extensions_string
// flag follows whether its function resolved.
TEST_F(ExtLoaderTest, WglQueryReadsTheArbStringWhenThereElseTheExtString) {
    const char* kName = "WGL_EXT_swap_control";
    const WglSourceCase cases[] = {
        {"both, name in ARB only", true, true, kName, "", 1},
        {"both, name in EXT only", true, true, "WGL_ARB_pbuffer", kName, 0},
        {"both, ARB string null", true, true, nullptr, kName, 0},
        {"EXT only", false, true, nullptr, kName, 1},
        {"EXT only, string null", false, true, nullptr, nullptr, 0},
        {"ARB only", true, false, kName, nullptr, 1},
        {"neither", false, false, kName, kName, 0},
    };
    for (const WglSourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWglScript();
        glext::ResetForTesting();
        ScriptedWgl().arbStringFunction = c.arbFunction;
        ScriptedWgl().extStringFunction = c.extFunction;
        ScriptedWgl().arbString = c.arbString;
        ScriptedWgl().extString = c.extString;
        ExtInitWGL();
        EXPECT_EQ(extFlags[glext::kWGL_ARB_extensions_string], c.arbFunction ? 1 : 0);
        EXPECT_EQ(extFlags[glext::kWGL_EXT_extensions_string], c.extFunction ? 1 : 0);
        EXPECT_EQ(extFlags[glext::kWGL_EXT_swap_control], c.found);
        // The ARB function is always asked about the current device context.
        for (HDC dc : ScriptedWgl().arbStringDcs) {
            EXPECT_EQ(dc, kCurrentDc);
        }
        EXPECT_EQ(ScriptedWgl().arbStringDcs.empty(), !c.arbFunction);
    }
}

struct VersionCase {
    const char* version;
    int32_t v12, v13, v14;
};

// The leading "major.minor" decides; every 2.0 or later has all of 1.2 to 1.4.
const VersionCase kVersionCases[] = {
    {"1.1.0", 0, 0, 0},
    {"1.2.2", 1, 0, 0},
    {"1.2", 1, 0, 0},
    {"1.3.1", 1, 1, 0},
    {"1.4.0", 1, 1, 1},
    {"1.5.0", 1, 1, 1},
    {"1.10", 1, 1, 1},
    {"2.0.0", 1, 1, 1},
    {"2.0.0 build 41.20", 1, 1, 1},
    {"4.5 (Compatibility Profile) Mesa 22.3.6", 1, 1, 1},
    {"3.1 Mesa 21.0.3", 1, 1, 1},
    {"0.9", 0, 0, 0},
    {"1.", 0, 0, 0},
    {"1", 0, 0, 0},
    {".4", 0, 0, 0},
    {"", 0, 0, 0},
    {"OpenGL ES 3.2 Mesa", 0, 0, 0},
    {"Mesa 1.4", 0, 0, 0},
    {" 1.4", 0, 0, 0},
    {"1.\xb4", 0, 0, 0},
    {"99999999999999999999999.0", 1, 1, 1},
    {"1.99999999999999999999999", 1, 1, 1},
};

// The minor number is compared as a number, so "1.10" counts as 1.10, not 1.1. A string that does
// not start with digit, dot and digit gives no version flag.
TEST_F(ExtLoaderTest, VersionFlagsComeFromTheLeadingMajorMinor) {
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.version);
        // Start from the opposite so that every flag must be written.
        extFlags[glext::kGL_VERSION_1_2] = !c.v12;
        extFlags[glext::kGL_VERSION_1_3] = !c.v13;
        extFlags[glext::kGL_VERSION_1_4] = !c.v14;
        FakeGl().version = c.version;
        ExtQueryGLExtensions();
        EXPECT_EQ(extFlags[glext::kGL_VERSION_1_2], c.v12);
        EXPECT_EQ(extFlags[glext::kGL_VERSION_1_3], c.v13);
        EXPECT_EQ(extFlags[glext::kGL_VERSION_1_4], c.v14);
    }
}

// With a null version, the found list is emptied while every flag keeps its preset alternating
// value, and the extension string is never fetched.
TEST_F(ExtLoaderTest, NullVersionEmptiesTheFoundListAndChangesNoFlag) {
    std::strcpy(extFoundList, "GL_EXT_abgr ");
    for (int i = 0; i < glext::kExtFlagCount; ++i) extFlags[i] = i % 2;
    FakeGl().version = nullptr;
    FakeGl().extensions = "GL_EXT_bgra GL_EXT_abgr";
    ExtQueryGLExtensions();
    EXPECT_STREQ(extFoundList, "");
    for (int i = 0; i < glext::kExtFlagCount; ++i) EXPECT_EQ(extFlags[i], i % 2) << i;
    EXPECT_EQ(GlExtensionFetches(), 0u);
}

// Each of the 96 names, advertised alone under "1.1", must set exactly one flag at its expected
// index, and no two names may share a flag (tracked in `owner`).
TEST_F(ExtLoaderTest, EachGlNameSetsExactlyItsOwnFlag) {
    ASSERT_EQ(kGlExtensionNames.size(), 96u);
    // Pins the order of the name list that ExpectedGlFlagIndex's indices rest on.
    ASSERT_EQ(kGlExtensionNames[29], "GL_EXT_draw_range_elements");
    std::vector<int> owner(glext::kExtFlagCount, -1);
    for (size_t p = 0; p < kGlExtensionNames.size(); ++p) {
        SCOPED_TRACE(kGlExtensionNames[p]);
        FakeGl().version = "1.1";
        FakeGl().extensions = kGlExtensionNames[p].c_str();
        ExtQueryGLExtensions();
        std::vector<int> set;
        for (int i = 0; i < glext::kExtFlagCount; ++i)
            if (extFlags[i] != 0) set.push_back(i);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(set[0], ExpectedGlFlagIndex(p));
        EXPECT_EQ(owner[set[0]], -1) << "flag " << set[0] << " already taken";
        owner[set[0]] = static_cast<int>(p);
        EXPECT_EQ(std::string(extFoundList), kGlExtensionNames[p] + " ");
    }
}

// The driver lists the names backwards, yet the found list comes out in the order of
// kGlExtensionNames.
TEST_F(ExtLoaderTest, FullPassListsAllNamesInTestOrderAndANewPassStartsOver) {
    std::string all;
    for (const std::string& n : kGlExtensionNames) all += n + " ";
    // Reversed in the driver's string: the list follows the test order.
    std::string reversed;
    for (auto it = kGlExtensionNames.rbegin(); it != kGlExtensionNames.rend(); ++it)
        reversed += *it + " ";
    AdvertiseGl("1.1", reversed);
    ExtQueryGLExtensions();
    // The 96 names with one space each come to 2192 characters.
    EXPECT_EQ(std::strlen(extFoundList), 2192u);
    EXPECT_EQ(std::string(extFoundList), all);
    // Flags 12 to 107 are the 96 GL extension flags.
    for (int i = 12; i < 108; ++i) EXPECT_EQ(extFlags[i], 1) << i;

    AdvertiseGl("1.1", "GL_NV_fence");
    ExtQueryGLExtensions();
    EXPECT_STREQ(extFoundList, "GL_NV_fence ");
    // A new pass starts the found list over and clears the extension flags that the second string
    // no longer names.
    for (int i = 12; i < 108; ++i) EXPECT_EQ(extFlags[i], i == glext::kGL_NV_fence ? 1 : 0) << i;
}

// Each filler entry takes 200 characters plus a space. After 100 queries the list holds as many
// whole entries as fit, so its length is a multiple of 201.
TEST_F(ExtLoaderTest, FoundListNeverOverflowsAndKeepsWholeNames) {
    // Queries outside a pass keep appending; a name that no longer fits,
    // with its space and the terminating zero, is left out whole.
    const std::string filler = "GL_X_" + std::string(195, 'n');
    FakeGl().extensions = filler.c_str();
    size_t used = 0;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ExtQueryGLExtension(filler.c_str()), 1);
        const size_t now = strnlen(extFoundList, sizeof extFoundList);
        ASSERT_LT(now, sizeof extFoundList);
        EXPECT_EQ(now % (filler.size() + 1), 0u);
        used = now;
    }
    EXPECT_GT(used, 2193u);
    const size_t room = sizeof extFoundList - used;
    ASSERT_GE(room, 8u);

    // One byte too long for the room left, then exactly as long as fits.
    const std::string tooLong = "GL_Y_" + std::string(room - 1 - 5, 'y');
    // Its length is room − 2, so it needs exactly room bytes and fills the buffer to one below its
    // size.
    const std::string exact = "GL_Z_" + std::string(room - 2 - 5, 'z');
    const std::string both = tooLong + " " + exact;
    FakeGl().extensions = both.c_str();
    EXPECT_EQ(ExtQueryGLExtension(tooLong.c_str()), 1);
    // The too-long name is still reported found; it is only left out of the list.
    EXPECT_EQ(strnlen(extFoundList, sizeof extFoundList), used);
    EXPECT_EQ(ExtQueryGLExtension(exact.c_str()), 1);
    EXPECT_EQ(strnlen(extFoundList, sizeof extFoundList), sizeof extFoundList - 1);
    EXPECT_EQ(std::string(extFoundList).substr(used), exact + " ");
}

// Covers three cases: the match at the very end, a near-miss at the end, and one long word that
// only begins with the name. Both GL and WGL queries must agree on each.
TEST_F(ExtLoaderTest, LongExtensionStringIsSearchedInPlace) {
    // 64 KiB of near-misses before the one real occurrence at the very end;
    // under AddressSanitizer this also shows nothing is read past either end.
    std::string big;
    while (big.size() < 64 * 1024) big += "GL_NV_texture_shader2 XGL_NV_texture_shader ";
    const std::string found = big + "GL_NV_texture_shader";
    const std::string missing = big + "GL_NV_texture_shaderX";
    const std::string oneWord = "GL_NV_texture_shader" + std::string(64 * 1024, 'x');
    const struct {
        const std::string* list;
        int32_t expected;
    } cases[] = {{&found, 1}, {&missing, 0}, {&oneWord, 0}};
    for (const auto& c : cases) {
        FakeGl().extensions = c.list->c_str();
        ScriptedWgl().arbString = c.list->c_str();
        glext::wglGetExtensionsStringARB =
            reinterpret_cast<glext::PFNWGLGETEXTENSIONSSTRINGARBPROC>(
                reinterpret_cast<void (*)()>(wglGetProcAddress("wglGetExtensionsStringARB")));
        extFoundList[0] = '\0';
        EXPECT_EQ(ExtQueryGLExtension("GL_NV_texture_shader"), c.expected);
        EXPECT_EQ(ExtQueryWGLExtension("GL_NV_texture_shader"), c.expected);
    }
}

}  // namespace
}  // namespace testsupport
