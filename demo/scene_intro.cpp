#include "demo/scene_intro.h"

#include <GL/gl.h>

#include "demo/globals.h"
#include "demo/sync.h"
#include "demo/scene_passes.h"
#include "resources/font.h"

namespace demo {
const char* const kIntroEventName = "Kelvin Party";
}  // namespace demo

namespace {

struct IntroLine {
    uint32_t firstCue, lastCue;
    const char* text;
    // Characters the centring is computed for: "Presents" is centred as 7.
    int32_t centredAs;
    int32_t y;
};

// In drawing order: at cue 4 "a PC Demo" comes before "presented at the".
const IntroLine kIntroLines[] = {
    {2, 2, "Presents", 7, 50},
    {3, 4, "a PC Demo", 9, 50},
    {4, 4, "presented at the", 16, 18},
    {5, 5, demo::kIntroEventName, 12, 50},
    {6, 6, "called", 6, 50},
};

// Size factor of the centring: one more than the cell size of 32.
constexpr int32_t kCentreFactor = 33;
constexpr int32_t kTextSize = 32;
constexpr int32_t kTextSet = 1;

}  // namespace

bool IntroInit(uint32_t, uint32_t) {
    texIntroLogo.LoadFromArchive("logo_tamsk.bmp", nullptr, dataArchive);
    texFontIntro.LoadFromArchive("font.bmp", "font_alpha.bmp", dataArchive);
    CreateFontLists();
    return true;
}

bool IntroRun(float) {
    // One read per frame, so the lines of one frame belong to one cue.
    const uint32_t cue = syncCount.load(std::memory_order_relaxed);

    // The drawer leaves the colour opaque white for the text.
    DrawBackgroundPicture(texIntroLogo);
    glLoadIdentity();
    texFontIntro.Bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const IntroLine& line : kIntroLines)
        if (cue >= line.firstCue && cue <= line.lastCue)
            PrintText(GetCenteredTextX(kCentreFactor, line.centredAs), line.y, line.text, kTextSet,
                      kTextSize);
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    return true;
}

void IntroDeinit() {
    DeleteFontLists();
    texIntroLogo.Free();
    texFontIntro.Free();
}
