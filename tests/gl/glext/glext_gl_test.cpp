// The extension loader against the real driver: Mesa under Xvfb, through the
// display kernel (whose Create runs ExtInit last) and our win32 layer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "glext/glext.h"
#include "glext/version_loaders.h"
#include "glext/wgl_loaders.h"
#include "tests/support/gl_window.h"
#include "tests/support/glext_names.h"

#include <GL/gl.h>

namespace testsupport {
namespace {

// Splits a string into whitespace-separated words; a null pointer is read as an empty string and
// yields an empty vector.
std::vector<std::string> Words(const char* s) {
    std::vector<std::string> out;
    std::istringstream in(s != nullptr ? s : "");
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}


// SetUp ends the test with the window's own error text if Open fails.
class ExtLoaderGlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window_.Open()) << window_.error; }
    GlWindow window_;
};

TEST_F(ExtLoaderGlTest, FlagsEqualMembershipInTheDriversStrings) {
    // Open succeeded, so the ExtInit that Create ran last returned 0.
    const std::vector<std::string> gl =
        Words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    ASSERT_FALSE(gl.empty());
    const std::set<std::string> advertised(gl.begin(), gl.end());
    std::string expectedFound;
    // Position p maps to its extFlags slot, and the flag must be 1 exactly when the driver lists
    // the name; found names form extFoundList's expected text in table order, each followed by one
    // space.
    for (size_t p = 0; p < kGlExtensionNames.size(); ++p) {
        const std::string& name = kGlExtensionNames[p];
        const int has = advertised.count(name) != 0 ? 1 : 0;
        EXPECT_EQ(extFlags[ExpectedGlFlagIndex(p)], has) << name;
        if (has) expectedFound += name + " ";
    }
    EXPECT_EQ(std::string(extFoundList), expectedFound);

    // Only the leading "major.minor" is parsed; any 2.x or later counts as level 4, otherwise the
    // minor decides, so a "1.3" driver expects the 1.2 and 1.3 flags set and 1.4 clear.
    int major = 0, minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_EQ(std::sscanf(version, "%d.%d", &major, &minor), 2) << version;
    const int level = major >= 2 ? 4 : minor;
    EXPECT_EQ(extFlags[glext::kGL_VERSION_1_2], level >= 2 ? 1 : 0) << version;
    EXPECT_EQ(extFlags[glext::kGL_VERSION_1_3], level >= 3 ? 1 : 0) << version;
    EXPECT_EQ(extFlags[glext::kGL_VERSION_1_4], level >= 4 ? 1 : 0) << version;

    // Our layer offers both string functions and swap control.
    ASSERT_NE(glext::wglGetExtensionsStringARB, nullptr);
    ASSERT_NE(glext::wglGetExtensionsStringEXT, nullptr);
    EXPECT_EQ(extFlags[glext::kWGL_ARB_extensions_string], 1);
    EXPECT_EQ(extFlags[glext::kWGL_EXT_extensions_string], 1);
    // Each table name's flag, at its paired index in kWglFlagIndices, must match membership in the
    // list the ARB function returns for the current device context.
    const std::vector<std::string> wgl = Words(glext::wglGetExtensionsStringARB(wglGetCurrentDC()));
    const std::set<std::string> wglAdvertised(wgl.begin(), wgl.end());
    for (size_t i = 0; i < testsupport::kWglExtensionNames.size(); ++i)
        EXPECT_EQ(extFlags[testsupport::kWglFlagIndices[i]],
                  wglAdvertised.count(testsupport::kWglExtensionNames[i]) != 0 ? 1 : 0)
            << testsupport::kWglExtensionNames[i];
    EXPECT_EQ(extFlags[glext::kWGL_EXT_swap_control], 1);
    EXPECT_NE(glext::wglSwapIntervalEXT, nullptr);
    EXPECT_NE(glext::wglGetSwapIntervalEXT, nullptr);
    // The test expects the pbuffer entry point to be null after loading with this layer.
    EXPECT_EQ(glext::wglCreatePbufferARB, nullptr);

    // extFlagsCopy must match extFlags byte for byte, and a second ExtInit on the same context
    // must again return 0.
    EXPECT_EQ(std::memcmp(extFlagsCopy, extFlags, sizeof extFlags), 0);
    EXPECT_EQ(ExtInit(), 0);
}

// Everything the kernel's baseline sets, and more that a careless loader
// could touch, read as doubles.
std::vector<double> RenderState() {
    const GLenum enables[] = {GL_DEPTH_TEST,   GL_CULL_FACE,    GL_BLEND,        GL_TEXTURE_2D,
                              GL_LIGHTING,     GL_LIGHT0,       GL_NORMALIZE,    GL_COLOR_MATERIAL,
                              GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_ALPHA_TEST,   GL_FOG,
                              GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_DITHER};
    // count is how many doubles each query yields and the test keeps; with the 15 enables, a
    // snapshot holds 93 numbers in fixed order.
    const struct {
        GLenum name;
        int count;
    } values[] = {
        {GL_DEPTH_FUNC, 1},          {GL_BLEND_SRC, 1},       {GL_BLEND_DST, 1},
        {GL_SHADE_MODEL, 1},         {GL_MATRIX_MODE, 1},     {GL_FRONT_FACE, 1},
        {GL_CULL_FACE_MODE, 1},      {GL_VIEWPORT, 4},        {GL_PROJECTION_MATRIX, 16},
        {GL_MODELVIEW_MATRIX, 16},   {GL_TEXTURE_MATRIX, 16}, {GL_COLOR_CLEAR_VALUE, 4},
        {GL_DEPTH_CLEAR_VALUE, 1},   {GL_CURRENT_COLOR, 4},   {GL_TEXTURE_BINDING_2D, 1},
        {GL_PERSPECTIVE_CORRECTION_HINT, 1}, {GL_UNPACK_ALIGNMENT, 1}, {GL_DRAW_BUFFER, 1},
        {GL_DEPTH_WRITEMASK, 1},     {GL_COLOR_WRITEMASK, 4}, {GL_LIST_BASE, 1},
    };
    std::vector<double> state;
    for (GLenum e : enables) state.push_back(glIsEnabled(e));
    for (const auto& v : values) {
        // Zeroed and sized for the largest query; only the first count values are appended.
        double d[16] = {};
        glGetDoublev(v.name, d);
        state.insert(state.end(), d, d + v.count);
    }
    return state;
}

TEST_F(ExtLoaderGlTest, InitLeavesTheRenderStateAsItWas) {
    const std::vector<double> before = RenderState();
    // Any error left pending before the loader runs would otherwise be blamed on ExtInit by the
    // next check.
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(ExtInit(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(RenderState(), before);
}

TEST_F(ExtLoaderGlTest, FetchedEntryPointsAreTheDriversOwn) {
    // A core 1.4 function called through its pointer reaches the driver.
    ASSERT_EQ(extFlags[glext::kGL_VERSION_1_4], 1);
    ASSERT_NE(glext::glBlendColor, nullptr);
    // Saved here and restored below so the test leaves the blend colour as it found it.
    GLfloat saved[4];
    glGetFloatv(GL_BLEND_COLOR, saved);
    glext::glBlendColor(0.25f, 0.5f, 0.75f, 1.0f);
    GLfloat color[4];
    glGetFloatv(GL_BLEND_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    glext::glBlendColor(saved[0], saved[1], saved[2], saved[3]);
    // And the layer's swap control answers through the WGL pointers.
    ASSERT_NE(glext::wglSwapIntervalEXT, nullptr);
    // The exact interval is not pinned; the call only has to return through the fetched pointer
    // with a value of -1 or more.
    const int interval = glext::wglGetSwapIntervalEXT();
    EXPECT_GE(interval, -1);
}

}  // namespace
}  // namespace testsupport
