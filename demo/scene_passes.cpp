/*
 * Wraps the state changes around the scenes' recurring draws. Picture draws build a fresh
 * dru_cPicture on each call and share one parameter set. Each helper that turns on blending, depth
 * test or texture generation turns it off again, or leaves that to EndTextBlock, so the next pass
 * finds them off.
 */
#include "demo/scene_passes.h"

#include <GL/gl.h>

#include "demo/globals.h"
#include "demo/scene_common.h"
#include "resources/picture.h"

namespace {
// Shared by the background and the overlay draw, so both give the same full-screen, white, opaque
// picture and differ only in the blending around them.
constexpr PictureParams kFullScreenWhite = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, true};
}  // namespace

void DrawBackgroundPicture(dru_cTexture& texture) {
    dru_cPicture picture;
    picture.Draw(&texture, &kFullScreenWhite);
}

void DrawOverlayPicture(dru_cTexture& texture) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    dru_cPicture picture;
    picture.Draw(&texture, &kFullScreenWhite);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_BLEND);
}

void BeginTextBlock(dru_cTexture& font) {
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    font.Bind();
}

void EndTextBlock() { glDisable(GL_BLEND); }

void ChromePass(dru_cTexture& chrome, bool setAdditive, void (*draw)()) {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Scenes whose init already chose ONE, ONE pass false and keep it; the tunnel passes true
    // because its overlay and text blocks change the blend function between frames.
    if (setAdditive) glBlendFunc(GL_ONE, GL_ONE);
    chrome.Bind();
    draw();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

void DrawPictureCube() {
    texCubeFace.Bind();
    DrawCubeQuads();
}

void DrawRadialCube() {
    texTexelRadial.Bind();
    DrawCubeQuads();
}
