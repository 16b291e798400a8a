#include "demo/scene_tunnel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "demo/scene_passes.h"
#include "demo/sync.h"
#include "models/models.h"
#include "resources/font.h"

namespace demo {

const TunnelCaption kTunnelCaptions[kTunnelCaptionCount] = {
    {44, 45, "main code,gfx & music", TunnelCaption::Centred, 36, 310, 1, 32},
    {44, 45, "NYXEN", TunnelCaption::Centred, 97, 210, 0, 96},
    {46, 48, "additional code", TunnelCaption::Left, 0, 300, 1, 24},
    {46, 48, "SELKA", TunnelCaption::Left, 0, 240, 0, 64},
    {47, 48, "additional gfx", TunnelCaption::RightAligned, 25, 180, 1, 24},
    {47, 48, "ZELAN/DUNEWAVE", TunnelCaption::RightAligned, 49, 130, 0, 48},
};

}  // namespace demo

namespace {

int32_t CaptionX(const demo::TunnelCaption& caption) {
    const int32_t length = static_cast<int32_t>(std::strlen(caption.text));
    switch (caption.align) {
        case demo::TunnelCaption::Centred: return GetCenteredTextX(caption.factor, length);
        case demo::TunnelCaption::RightAligned: return GetRightAlignedTextX(caption.factor, length);
        case demo::TunnelCaption::Left: break;
    }
    return 0;
}

}  // namespace

bool TunnelInit(uint32_t, uint32_t) {
    texTextTunnel.LoadFromArchive("text_tunnel.bmp", nullptr, dataArchive);
    texTunnelChrome.LoadFromArchive("chrometxt.bmp", nullptr, dataArchive);
    texTwirl.LoadFromArchive("twirl.bmp", "twirl_alpha.bmp", dataArchive);
    SetSphereMapMode();
    texFontTunnel.LoadFromArchive("font.bmp", "font_alpha.bmp", dataArchive);
    // Replaces the font's one list base; the lists of an earlier text scene
    // are no longer reachable through it.
    CreateFontLists();
    return true;
}

bool TunnelRun(float step) {
    // One read per frame, so the captions of one frame belong to one cue.
    const uint32_t cue = syncCount.load(std::memory_order_relaxed);

    // Looking down -z from inside the tube; the up vector (1, 1, 0) rolls the
    // view by 45 degrees.
    glLoadIdentity();
    gluLookAt(350, 0, 400, 350, 0, 0, 1, 1, 0);
    // Only the Y part of the scaled spin turns the torus about its axis.
    glScalef(2, 2, 2);
    glRotatef(static_cast<float>(static_cast<double>(spinY) * static_cast<double>(kSpinScale)), 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    // Blending is off on entry, so the textured pass is opaque.
    texTextTunnel.Bind();
    DrawTorus();
    ChromePass(texTunnelChrome, true, DrawTorus);

    DrawOverlayPicture(texTwirl);

    BeginTextBlock(texFontTunnel);
    for (const demo::TunnelCaption& caption : demo::kTunnelCaptions)
        if (cue >= caption.firstCue && cue <= caption.lastCue)
            PrintText(CaptionX(caption), caption.y, caption.text, caption.set, caption.size);
    EndTextBlock();

    AdvanceByStep(spinY, 1.0f, step);
    return true;
}

void TunnelDeinit() {
    texTextTunnel.Free();
    texTunnelChrome.Free();
    texTwirl.Free();
    texFontTunnel.Free();
    // No DeleteFontLists: by now the end scroller has built its own lists
    // under the font's one list base and drawn with them; deleting here would
    // take them away. This scene's lists live until the context goes.
}
