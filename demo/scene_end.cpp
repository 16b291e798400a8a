#include "demo/scene_end.h"

#include <GL/gl.h>

#include "demo/credits.h"
#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "resources/font.h"

float creditsScroll = 0.0f;

namespace {
// One 16-pixel line in about 54.5 steps.
constexpr float kScrollPerStep = 0.29333332f;
constexpr int32_t kLeftMargin = 110;
constexpr int32_t kLineHeight = 16;
constexpr int32_t kTextSize = 16;
constexpr int32_t kTextSet = 1;
}  // namespace

bool EndScrollerInit(uint32_t, uint32_t) {
    texEndLogo.LoadFromArchive("logo_tamsk.bmp", nullptr, dataArchive);
    texFontEnd.LoadFromArchive("font.bmp", "font_alpha.bmp", dataArchive);
    // Loaded and never drawn; it stays until the globals are destroyed.
    texFake.LoadFromArchive("fake.bmp", nullptr, dataArchive);
    CreateFontLists();
    return true;
}

void DrawCredits() {
    for (int i = 0; i < kCreditLineCount; ++i) {
        // Summed in double and truncated toward zero: at a scroll of 100.5
        // line 7 stands at -11, not -12.
        const double y = static_cast<double>(-kLineHeight * i) + static_cast<double>(creditsScroll);
        PrintText(kLeftMargin, static_cast<int32_t>(y), creditsText[i], kTextSet, kTextSize);
    }
}

bool EndScrollerRun(float step) {
    DrawBackgroundPicture(texEndLogo);
    glLoadIdentity();
    texFontEnd.Bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawCredits();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    AdvanceByStep(creditsScroll, kScrollPerStep, step);
    return true;
}

void EndScrollerDeinit() {
    DeleteFontLists();
    texEndLogo.Free();
    texFontEnd.Free();
}
