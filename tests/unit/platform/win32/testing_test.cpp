// The win32 testing seam's scripted entry points: while a script is set it
// alone answers wglGetProcAddress and every look-up is logged; Reset gives
// the layer's own answers back. Neither needs a display.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/testing.h"
#include "platform/win32/win32.h"

namespace {

namespace wt = platform::win32::testing;

class Win32SeamTest : public ::testing::Test {
protected:
    void SetUp() override { wt::Reset(); }
    void TearDown() override { wt::Reset(); }
};

TEST_F(Win32SeamTest, ScriptAnswersEveryLookUpAndResetEndsIt) {
    // Without a context the layer still answers its own WGL names.
    ASSERT_NE(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    EXPECT_TRUE(wt::ProcAddressLookups().empty());

    const PROC scripted = reinterpret_cast<PROC>(uintptr_t{0x1230});
    wt::ScriptProcAddresses(
        [&](const std::string& name) { return name == "glFogCoordfEXT" ? scripted : nullptr; });
    EXPECT_EQ(wglGetProcAddress("glFogCoordfEXT"), scripted);
    // The script decides even for a name the layer's table holds.
    EXPECT_EQ(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    EXPECT_EQ(wglGetProcAddress(nullptr), nullptr);
    const auto& log = wt::ProcAddressLookups();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].name, "glFogCoordfEXT");
    EXPECT_EQ(log[0].answer, scripted);
    EXPECT_EQ(log[1].name, "wglSwapIntervalEXT");
    EXPECT_EQ(log[1].answer, nullptr);

    wt::Reset();
    EXPECT_TRUE(wt::ProcAddressLookups().empty());
    EXPECT_NE(wglGetProcAddress("wglSwapIntervalEXT"), nullptr);
    // No context, so no GL name resolves.
    EXPECT_EQ(wglGetProcAddress("glFogCoordfEXT"), nullptr);
    EXPECT_TRUE(wt::ProcAddressLookups().empty());
}

TEST_F(Win32SeamTest, FakeCurrentDcIsReportedUntilReset) {
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    const HDC dc = reinterpret_cast<HDC>(uintptr_t{0x5d});
    wt::FakeCurrentDc(dc);
    EXPECT_EQ(wglGetCurrentDC(), dc);
    wt::Reset();
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
}

}  // namespace
