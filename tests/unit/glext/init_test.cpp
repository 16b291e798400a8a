// ExtInit as a whole: the order and guards of the 55 loaders, which
// look-up lands in which pointer, the shared pointers, the conditional
// half-float groups and the rule that only WGL failures fail the call.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/glext/loader_fixture.h"

namespace testsupport {
namespace {

// The span of consecutive look-ups one loader is expected to make when its guard is set.
struct LoaderRow {
    const char* guard;  // the extension or version whose flag guards it
    const char* first;  // its first and last look-up, and how many it makes
    const char* last;
    size_t count;
};

// Every loader in the order ExtInit runs it, the WGL ones last.
const LoaderRow kLoaders[] = {
    {"GL_ARB_fragment_program", "glProgramStringARB", "glIsProgramARB", 19},
    {"GL_ARB_imaging", "glBlendColor", "glResetMinmax", 34},
    {"GL_ARB_matrix_palette", "glCurrentPaletteMatrixARB", "glMatrixIndexPointerARB", 5},
    {"GL_ARB_multisample", "glSampleCoverageARB", "glSampleCoverageARB", 1},
    {"GL_ARB_multitexture", "glActiveTextureARB", "glMultiTexCoord4svARB", 34},
    {"GL_ARB_point_parameters", "glPointParameterfARB", "glPointParameterfvARB", 2},
    {"GL_ARB_texture_compression", "glCompressedTexImage3DARB", "glGetCompressedTexImageARB", 7},
    {"GL_ARB_transpose_matrix", "glLoadTransposeMatrixfARB", "glMultTransposeMatrixdARB", 4},
    {"GL_ARB_vertex_blend", "glWeightbvARB", "glVertexBlendARB", 10},
    {"GL_ARB_vertex_program", "glVertexAttrib1sARB", "glIsProgramARB", 62},
    {"GL_ARB_window_pos", "glWindowPos2dARB", "glWindowPos3svARB", 16},
    {"GL_EXT_blend_color", "glBlendColorEXT", "glBlendColorEXT", 1},
    {"GL_EXT_blend_func_separate", "glBlendFuncSeparateEXT", "glBlendFuncSeparateEXT", 1},
    {"GL_EXT_blend_minmax", "glBlendEquationEXT", "glBlendEquationEXT", 1},
    {"GL_EXT_compiled_vertex_array", "glLockArraysEXT", "glUnlockArraysEXT", 2},
    {"GL_EXT_cull_vertex", "glCullParameterfvEXT", "glCullParameterdvEXT", 2},
    {"GL_EXT_draw_range_elements", "glDrawRangeElementsEXT", "glDrawRangeElementsEXT", 1},
    {"GL_EXT_fog_coord", "glFogCoordfEXT", "glFogCoordPointerEXT", 5},
    {"GL_EXT_multi_draw_arrays", "glMultiDrawArraysEXT", "glMultiDrawElementsEXT", 2},
    {"GL_EXT_point_parameters", "glPointParameterfEXT", "glPointParameterfvEXT", 2},
    {"GL_EXT_secondary_color", "glSecondaryColor3bEXT", "glSecondaryColorPointerEXT", 17},
    {"GL_EXT_stencil_two_side", "glActiveStencilFaceEXT", "glActiveStencilFaceEXT", 1},
    {"GL_EXT_vertex_shader", "glBeginVertexShaderEXT", "glGetLocalConstantFloatvEXT", 42},
    {"GL_EXT_vertex_weighting", "glVertexWeightfEXT", "glVertexWeightPointerEXT", 3},
    {"GL_ATI_draw_buffers", "glDrawBuffersATI", "glDrawBuffersATI", 1},
    {"GL_ATI_element_array", "glElementPointerATI", "glDrawRangeElementArrayATI", 3},
    {"GL_ATI_envmap_bumpmap", "glTexBumpParameterivATI", "glGetTexBumpParameterfvATI", 4},
    {"GL_ATI_fragment_shader", "glGenFragmentShadersATI", "glSetFragmentShaderConstantATI", 14},
    {"GL_ATI_map_object_buffer", "glMapObjectBufferATI", "glUnmapObjectBufferATI", 2},
    {"GL_ATI_pn_triangles", "glPNTrianglesiATI", "glPNTrianglesfATI", 2},
    {"GL_ATI_separate_stencil", "glStencilOpSeparateATI", "glStencilFuncSeparateATI", 2},
    {"GL_ATI_vertex_array_object", "glNewObjectBufferATI", "glGetVariantArrayObjectivATI", 12},
    {"GL_ATI_vertex_attrib_array_object", "glVertexAttribArrayObjectATI",
     "glGetVertexAttribArrayObjectivATI", 3},
    {"GL_ATI_vertex_streams", "glClientActiveVertexStreamATI", "glNormalStream3dvATI", 37},
    {"GL_NV_element_array", "glElementPointerNV", "glMultiDrawRangeElementArrayNV", 5},
    {"GL_NV_fence", "glGenFencesNV", "glGetFenceivNV", 7},
    {"GL_NV_fragment_program", "glProgramNamedParameter4fNV", "glGetProgramNamedParameterdvNV", 6},
    {"GL_NV_occlusion_query", "glGenOcclusionQueriesNV", "glGetOcclusionQueryuivNV", 7},
    {"GL_NV_pixel_data_range", "glPixelDataRangeNV", "glFlushPixelDataRangeNV", 2},
    {"GL_NV_point_sprite", "glPointParameteriNV", "glPointParameterivNV", 2},
    {"GL_NV_primitive_restart", "glPrimitiveRestartNV", "glPrimitiveRestartIndexNV", 2},
    {"GL_NV_register_combiners", "glCombinerParameterfvNV",
     "glGetFinalCombinerInputParameterivNV", 13},
    {"GL_NV_register_combiners2", "glCombinerStageParameterfvNV",
     "glGetCombinerStageParameterfvNV", 2},
    {"GL_NV_vertex_array_range", "glFlushVertexArrayRangeNV", "wglFreeMemoryNV", 4},
    {"GL_NV_vertex_program", "glBindProgramNV", "glVertexAttribs4ubvNV", 64},
    {"GL_NV_half_float", "glVertex2hNV", "glVertexAttribs4hvNV", 46},
    {"GL_VERSION_1_2", "glTexImage3D", "glDrawRangeElements", 4},
    {"GL_VERSION_1_3", "glActiveTexture", "glSampleCoverage", 46},
    {"GL_VERSION_1_4", "glBlendColor", "glWindowPos3sv", 45},
    {"WGL_ARB_make_current_read", "wglMakeContextCurrentARB", "wglGetCurrentReadDCARB", 2},
    {"WGL_EXT_swap_control", "wglSwapIntervalEXT", "wglGetSwapIntervalEXT", 2},
    {"WGL_ARB_render_texture", "wglBindTexImageARB", "wglSetPbufferAttribARB", 3},
    {"WGL_ARB_pixel_format", "wglGetPixelFormatAttribivARB", "wglChoosePixelFormatARB", 3},
    {"WGL_ARB_pbuffer", "wglCreatePbufferARB", "wglQueryPbufferARB", 5},
    {"WGL_ARB_buffer_region", "wglCreateBufferRegionARB", "wglRestoreBufferRegionARB", 4},
};
// The index in kLoaders where the six WGL rows start: 55 rows minus 6.
const size_t kGlLoaderCount = 49;

// Each name is followed by one space, trailing one included, the same form the found list uses.
std::string Joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
}

std::string AllGlNames() { return Joined(kGlExtensionNames); }
std::string AllWglNames() { return Joined(kWglExtensionNames); }

size_t CountOf(const std::vector<std::string>& log, const std::string& name) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), name));
}

// Compares only the prefix, so all three GL_VERSION_1_x rows count.
bool IsVersion(const LoaderRow& row) { return std::strncmp(row.guard, "GL_VERSION", 10) == 0; }
bool IsWgl(const LoaderRow& row) { return std::strncmp(row.guard, "WGL_", 4) == 0; }

// After every ExtInit, extFlagsCopy must hold the same value as extFlags at each index.
void ExpectCopyMatchesFlags() {
    for (int i = 0; i < glext::kExtFlagCount; ++i) EXPECT_EQ(extFlagsCopy[i], extFlags[i]) << i;
}

// Walks the log with `at` as a cursor, so each loader's look-ups must be contiguous, start and end
// on the expected names, and leave no gap between rows.
TEST_F(ExtLoaderTest, EveryLoaderRunsInOrderWithItsWholeList) {
    AdvertiseGl("1.4.0", AllGlNames());
    AdvertiseWgl(AllWglNames());
    ASSERT_EQ(ExtInit(), 0);

    const std::vector<std::string>& log = Lookups();
    size_t at = 0;
    for (size_t i = 0; i < std::size(kLoaders); ++i) {
        const LoaderRow& row = kLoaders[i];
        SCOPED_TRACE(row.guard);
        // Reached once, just before the first WGL row.
        if (i == kGlLoaderCount) {
            // ExtInitWGL fetches its two string functions before its loaders.
            ASSERT_LT(at + 1, log.size());
            EXPECT_EQ(log[at], "wglGetExtensionsStringARB");
            EXPECT_EQ(log[at + 1], "wglGetExtensionsStringEXT");
            at += 2;
        }
        ASSERT_LE(at + row.count, log.size());
        EXPECT_EQ(log[at], row.first);
        EXPECT_EQ(log[at + row.count - 1], row.last);
        at += row.count;
    }
    // No look-up may follow the last WGL loader.
    EXPECT_EQ(at, log.size());
    // The sum of the 49 GL row counts: 514 for the extension loaders plus 4 + 46 + 45 for the
    // version loaders.
    EXPECT_EQ(GlPhaseLookups().size(), 609u);

    // Every pointer holds what the last look-up of its own name answered.
    const std::vector<glext::EntryPointSlot> slots = AllEntryPoints();
    EXPECT_EQ(slots.size(), 607u + 2u);
    for (const glext::EntryPointSlot& slot : slots) {
        SCOPED_TRACE(slot.name);
        EXPECT_GE(CountOf(log, slot.name), 1u);
        // Names looked up twice, such as glBlendColor by both imaging and 1.4, must hold the
        // answer of the later look-up.
        EXPECT_EQ(slot.read(), LastResultFor(slot.name));
    }
    for (int i = 0; i < glext::kExtFlagCount; ++i) EXPECT_EQ(extFlags[i], 1) << i;
    ExpectCopyMatchesFlags();
}

// Version "1.1" sets no version flag, so only the row's own loader can run. Version rows are
// skipped because they cannot be advertised by name.
TEST_F(ExtLoaderTest, EachLoaderIsGuardedByItsOwnFlagAlone) {
    for (const LoaderRow& row : kLoaders) {
        if (IsVersion(row)) continue;
        SCOPED_TRACE(row.guard);
        ResetWglScript();
        glext::ResetForTesting();
        // A WGL guard goes only into the WGL string and a GL guard only into the GL string, so the
        // other phase sees nothing advertised.
        AdvertiseGl("1.1", IsWgl(row) ? "" : row.guard);
        AdvertiseWgl(IsWgl(row) ? row.guard : "");
        ExtInit();
        const std::vector<std::string> log = IsWgl(row) ? WglPhaseLookups() : GlPhaseLookups();
        // The WGL phase starts with the two string functions.
        const size_t skip = IsWgl(row) ? 2 : 0;
        // Alone, the half-float loader makes only its unconditional group.
        const size_t expected = std::strcmp(row.guard, "GL_NV_half_float") == 0 ? 20 : row.count;
        // For a WGL row the log also starts with the two string functions, hence `skip`.
        ASSERT_EQ(log.size(), skip + expected);
        EXPECT_EQ(log[skip], row.first);
        if (!IsWgl(row)) {
            // With no WGL extension advertised, ExtInitWGL still fetches its two string functions
            // and runs no loader.
            EXPECT_EQ(WglPhaseLookups().size(), 2u);
        }
        // Nothing else was written.
        for (const glext::EntryPointSlot& slot : AllEntryPoints()) {
            // Only pointers whose names were never asked for are checked; looked-up ones may hold
            // any answer.
            if (CountOf(Lookups(), slot.name) == 0) {
                EXPECT_EQ(slot.read(), nullptr) << slot.name;
            }
        }
    }
}

TEST_F(ExtLoaderTest, VersionLoadersFollowTheVersionFlags) {
    const struct {
        const char* version;
        size_t lookups;
    } cases[] = {{"1.1.0", 0}, {"1.2.1", 4}, {"1.3.0", 50}, {"1.4.0", 95}, {"2.1 Mesa", 95}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ResetWglScript();
        glext::ResetForTesting();
        AdvertiseGl(c.version, "");
        ExtInit();
        const std::vector<std::string> log = GlPhaseLookups();
        ASSERT_EQ(log.size(), c.lookups);
        if (c.lookups != 0) {
            EXPECT_EQ(log.front(), "glTexImage3D");
        }
        if (c.lookups == 95) {
            EXPECT_EQ(log.back(), "glWindowPos3sv");
        }
    }
}

// Advertises every GL name that has no row, plus WGL names that also have no loader. Every flag is
// set, but only the two string functions are looked up.
TEST_F(ExtLoaderTest, NamesWithoutLoadersCauseNoLookUp) {
    std::vector<std::string> loaderless;
    for (const std::string& name : kGlExtensionNames) {
        bool hasLoader = false;
        for (const LoaderRow& row : kLoaders) hasLoader = hasLoader || name == row.guard;
        if (!hasLoader) loaderless.push_back(name);
    }
    // Of the 96 GL names, 46 match a row's guard and the other 50 have no loader.
    ASSERT_EQ(loaderless.size(), 50u);
    AdvertiseGl("1.1", Joined(loaderless));
    AdvertiseWgl(
        "WGL_ARB_multisample WGL_ATI_pixel_format_float WGL_NV_render_depth_texture "
        "WGL_NV_render_texture_rectangle");
    EXPECT_EQ(ExtInit(), 0);
    EXPECT_TRUE(GlPhaseLookups().empty());
    EXPECT_EQ(WglPhaseLookups().size(), 2u);
    EXPECT_EQ(extFlags[glext::kWGL_ARB_multisample], 1);
    EXPECT_EQ(extFlags[glext::kGL_EXT_blend_subtract], 1);
    // GL_EXT_blend_subtract shares no loader with GL_EXT_blend_minmax, so its flag alone leaves
    // this pointer unset.
    EXPECT_EQ(glext::glBlendEquationEXT, nullptr);
}

// `missing` lists names scripted never to resolve. `arbString` and `extString` say whether each
// string function is answered. `result` is the value expected from both ExtInit and extError.
struct FailureCase {
    const char* what;
    const char* version;
    const char* gl;
    const char* wgl;
    std::vector<std::string> missing;
    bool arbString;
    bool extString;
    int32_t result;
};

// Expects a result of 1 only when an advertised WGL extension's entry point fails. Failures in GL
// loaders, WGL loaders that never run, and missing string functions all still give 0.
TEST_F(ExtLoaderTest, OnlyAMissingWglEntryPointFailsInit) {
    // In the last case, no string function means no WGL flag is set, so swap control's loader
    // never looks up the missing name.
    const FailureCase cases[] = {
        {"nothing advertised", "1.1", "", "", {}, true, true, 0},
        {"all six WGL loaders satisfied", "1.1", "",
         "WGL_ARB_make_current_read WGL_EXT_swap_control WGL_ARB_render_texture "
         "WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_buffer_region",
         {}, true, true, 0},
        {"swap control without its getter", "1.1", "", "WGL_EXT_swap_control",
         {"wglGetSwapIntervalEXT"}, true, true, 1},
        {"pbuffer missing its last entry point", "1.1", "", "WGL_ARB_pbuffer",
         {"wglQueryPbufferARB"}, false, true, 1},
        {"missing WGL entry point of an extension not advertised", "1.1", "",
         "WGL_EXT_swap_control", {"wglCreatePbufferARB"}, true, true, 0},
        {"GL extension missing an entry point", "1.1", "GL_NV_fence", "", {"glSetFenceNV"},
         true, true, 0},
        {"GL version missing an entry point", "1.4", "", "", {"glWindowPos3sv"}, true, true, 0},
        {"GL failures beside a good WGL side", "1.4", "GL_ARB_multitexture GL_ATI_fragment_shader",
         "WGL_EXT_swap_control", {"glActiveTextureARB", "glSampleMapATI", "glBlendColor"}, true,
         true, 0},
        {"no ARB string function", "1.1", "", "WGL_EXT_swap_control", {}, false, true, 0},
        {"no string function at all", "1.1", "", "WGL_EXT_swap_control", {"wglSwapIntervalEXT"},
         false, false, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWglScript();
        glext::ResetForTesting();
        AdvertiseGl(c.version, c.gl);
        AdvertiseWgl(c.wgl);
        ScriptedWgl().missing = {c.missing.begin(), c.missing.end()};
        ScriptedWgl().arbStringFunction = c.arbString;
        ScriptedWgl().extStringFunction = c.extString;
        EXPECT_EQ(ExtInit(), c.result);
        EXPECT_EQ(extError, c.result);
        // A failed look-up leaves a null pointer and stops nothing after it.
        for (const std::string& name : c.missing) {
            // A missing name that was never asked for, because its loader did not run, is not
            // checked.
            if (CountOf(Lookups(), name) != 0) {
                EXPECT_EQ(PointerNamed(name), nullptr);
            }
        }
        for (const glext::EntryPointSlot& slot : AllEntryPoints()) {
            // Every pointer not scripted to fail must still match its last look-up, showing a
            // failure stops no later look-up.
            if (std::find(c.missing.begin(), c.missing.end(), slot.name) == c.missing.end()) {
                EXPECT_EQ(slot.read(), LastResultFor(slot.name)) << slot.name;
            }
        }
        ExpectCopyMatchesFlags();
    }
}

// The first WGL look-up fails, yet all 19 WGL loader look-ups are still made, and later pointers
// in the same and in other loaders are filled.
TEST_F(ExtLoaderTest, FailedWglLookUpStopsNeitherItsLoaderNorTheLaterOnes) {
    AdvertiseGl("1.1", "");
    AdvertiseWgl(
        "WGL_ARB_buffer_region WGL_ARB_pbuffer WGL_ARB_pixel_format WGL_ARB_render_texture "
        "WGL_EXT_swap_control WGL_ARB_make_current_read");
    ScriptedWgl().missing = {"wglMakeContextCurrentARB"};
    EXPECT_EQ(ExtInit(), 1);
    EXPECT_EQ(WglPhaseLookups().size(), 2u + 19u);
    EXPECT_EQ(glext::wglMakeContextCurrentARB, nullptr);
    EXPECT_NE(glext::wglGetCurrentReadDCARB, nullptr);
    EXPECT_NE(glext::wglRestoreBufferRegionARB, nullptr);
}

// `failOnLookUp` counts from 1 across the whole pass. Failing the second look-up nulls the
// pointer, while failing only the first does not, because the later loader overwrites it.
TEST_F(ExtLoaderTest, SharedPointersKeepTheLaterLoadersResult) {
    const struct {
        const char* what;
        const char* version;
        const char* gl;
        const char* name;      // a shared pointer
        size_t lookups;        // how often its name is looked up
        int failOnLookUp;      // which of them fails (0: none)
        bool expectNull;
    } cases[] = {
        {"both program extensions", "1.1", "GL_ARB_fragment_program GL_ARB_vertex_program",
         "glProgramStringARB", 2, 0, false},
        {"second program look-up fails", "1.1", "GL_ARB_fragment_program GL_ARB_vertex_program",
         "glIsProgramARB", 2, 2, true},
        {"first program look-up fails", "1.1", "GL_ARB_fragment_program GL_ARB_vertex_program",
         "glIsProgramARB", 2, 1, false},
        {"vertex program alone", "1.1", "GL_ARB_vertex_program", "glBindProgramARB", 1, 0, false},
        {"imaging and OpenGL 1.4", "1.4", "GL_ARB_imaging", "glBlendColor", 2, 0, false},
        {"imaging and OpenGL 1.4, second fails", "1.4", "GL_ARB_imaging", "glBlendEquation", 2, 2,
         true},
        {"imaging and OpenGL 1.3", "1.3", "GL_ARB_imaging", "glBlendEquation", 1, 0, false},
        {"OpenGL 1.4 alone", "1.4", "", "glBlendColor", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWglScript();
        glext::ResetForTesting();
        AdvertiseGl(c.version, c.gl);
        // Only the chosen look-up of that one name fails; every other look-up resolves.
        if (c.failOnLookUp != 0) ScriptedWgl().missingOnce[c.name] = c.failOnLookUp;
        EXPECT_EQ(ExtInit(), 0);
        EXPECT_EQ(CountOf(Lookups(), c.name), c.lookups);
        EXPECT_EQ(PointerNamed(c.name), LastResultFor(c.name));
        EXPECT_EQ(PointerNamed(c.name) == nullptr, c.expectNull);
    }
}

// Each suffixed and core name is asked for exactly once, and each gets its own non-null pointer.
TEST_F(ExtLoaderTest, SuffixedAndCoreNamesHaveSeparatePointers) {
    AdvertiseGl("1.4", "GL_EXT_fog_coord GL_EXT_draw_range_elements GL_EXT_blend_color "
                       "GL_ARB_multitexture");
    ExtInit();
    for (const char* name : {"glFogCoordfEXT", "glFogCoordf", "glDrawRangeElementsEXT",
                             "glDrawRangeElements", "glBlendColorEXT", "glBlendColor",
                             "glActiveTextureARB", "glActiveTexture"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CountOf(Lookups(), name), 1u);
        EXPECT_NE(PointerNamed(name), nullptr);
        EXPECT_EQ(PointerNamed(name), LastResultFor(name));
    }
    // Multitexture on 1.2 fills only the suffixed pointer.
    ResetWglScript();
    glext::ResetForTesting();
    AdvertiseGl("1.2", "GL_ARB_multitexture");
    ExtInit();
    EXPECT_NE(glext::glActiveTextureARB, nullptr);
    // On 1.2 the 1.3 flag is clear, so the core name is never fetched.
    EXPECT_EQ(glext::glActiveTexture, nullptr);
}

// Picks half-float names by their "hNV" or "hvNV" ending, which is how this test filters them out
// of the whole GL-phase log.
bool IsHalfFloatName(const std::string& n) {
    auto endsWith = [&](const char* tail) {
        const size_t k = std::strlen(tail);
        return n.size() >= k && n.compare(n.size() - k, k, tail) == 0;
    };
    return endsWith("hNV") || endsWith("hvNV");
}

// 20 look-ups are unconditional. Multitexture adds 8, through 1.3 or GL_ARB_multitexture. Fog
// coord, secondary color and vertex weighting add 2 each. GL_NV_vertex_program adds 12, for 46 in
// all.
TEST_F(ExtLoaderTest, HalfFloatGroupsFollowTheirOwnConditions) {
    const struct {
        const char* version;
        const char* gl;
        size_t halfLookups;
        const char* last;  // last half-float name fetched
    } cases[] = {
        {"1.1", "GL_NV_half_float", 20, "glTexCoord4hvNV"},
        {"1.3", "GL_NV_half_float", 28, "glMultiTexCoord4hvNV"},
        {"1.1", "GL_NV_half_float GL_ARB_multitexture", 28, "glMultiTexCoord4hvNV"},
        {"1.4", "GL_NV_half_float GL_ARB_multitexture", 28, "glMultiTexCoord4hvNV"},
        {"1.1", "GL_NV_half_float GL_EXT_fog_coord", 22, "glFogCoordhvNV"},
        {"1.1", "GL_NV_half_float GL_EXT_secondary_color", 22, "glSecondaryColor3hvNV"},
        {"1.1", "GL_NV_half_float GL_EXT_vertex_weighting", 22, "glVertexWeighthvNV"},
        {"1.1", "GL_NV_half_float GL_NV_vertex_program", 32, "glVertexAttribs4hvNV"},
        {"1.1", "GL_NV_half_float GL_NV_vertex_program1_1 GL_NV_vertex_program2", 20,
         "glTexCoord4hvNV"},
        {"1.4",
         "GL_NV_half_float GL_EXT_fog_coord GL_EXT_secondary_color GL_EXT_vertex_weighting "
         "GL_NV_vertex_program",
         46, "glVertexAttribs4hvNV"},
        {"1.4",
         "GL_ARB_multitexture GL_EXT_fog_coord GL_EXT_secondary_color GL_EXT_vertex_weighting "
         "GL_NV_vertex_program",
         0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gl);
        ResetWglScript();
        glext::ResetForTesting();
        AdvertiseGl(c.version, c.gl);
        ExtInit();
        std::vector<std::string> half;
        for (const std::string& n : GlPhaseLookups())
            if (IsHalfFloatName(n)) half.push_back(n);
        ASSERT_EQ(half.size(), c.halfLookups);
        if (c.last != nullptr) {
            EXPECT_EQ(half.back(), c.last);
        }
        // Whenever the loader runs at all, glVertex2hNV is its first half-float look-up.
        EXPECT_EQ(half.empty() ? std::string() : half.front(),
                  c.halfLookups ? "glVertex2hNV" : "");
    }
}

// The second call follows only ResetWglScript, so the loader's state is not reset in between.
// Flags and the found list are recomputed, but pointers of loaders that no longer run keep their
// first values.
TEST_F(ExtLoaderTest, SecondInitStartsANewPassAndKeepsOlderPointers) {
    AdvertiseGl("1.4", "GL_EXT_blend_color GL_NV_fence");
    AdvertiseWgl("WGL_EXT_swap_control");
    ASSERT_EQ(ExtInit(), 0);
    const PROC fence = PointerNamed("glSetFenceNV");
    ASSERT_NE(fence, nullptr);

    ResetWglScript();
    AdvertiseGl("1.1", "GL_EXT_blend_color");
    AdvertiseWgl("");
    EXPECT_EQ(ExtInit(), 0);
    EXPECT_STREQ(extFoundList, "GL_EXT_blend_color ");
    EXPECT_EQ(extFlags[glext::kGL_NV_fence], 0);
    EXPECT_EQ(extFlags[glext::kGL_VERSION_1_4], 0);
    EXPECT_EQ(extFlags[glext::kWGL_EXT_swap_control], 0);
    ExpectCopyMatchesFlags();
    // Loaders whose flag is now clear leave what the first call stored.
    EXPECT_EQ(PointerNamed("glSetFenceNV"), fence);
    EXPECT_NE(glext::glWindowPos3sv, nullptr);
    EXPECT_NE(glext::wglSwapIntervalEXT, nullptr);
    // The first pass's look-ups were cleared by ResetWglScript, so this count covers only the
    // second call.
    EXPECT_EQ(CountOf(Lookups(), "glBlendColorEXT"), 1u);
}

// Null version and extension strings stand for the absence of a context. No flag is set, no GL
// loader runs, and with no string function nothing is advertised on the WGL side.
TEST_F(ExtLoaderTest, WithoutAContextNothingIsRecordedAndInitSucceeds) {
    FakeGl().version = nullptr;
    FakeGl().extensions = nullptr;
    ScriptedWgl().arbStringFunction = false;
    ScriptedWgl().extStringFunction = false;
    EXPECT_EQ(ExtInit(), 0);
    for (int i = 0; i < glext::kExtFlagCount; ++i) EXPECT_EQ(extFlags[i], 0) << i;
    EXPECT_TRUE(GlPhaseLookups().empty());
    EXPECT_EQ(Lookups(),
              (std::vector<std::string>{"wglGetExtensionsStringARB", "wglGetExtensionsStringEXT"}));
    EXPECT_STREQ(extFoundList, "");
}

}  // namespace
}  // namespace testsupport
