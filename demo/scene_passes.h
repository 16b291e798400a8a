#pragma once
// The render-state sequences of the scene conventions that draw with the
// scene textures: background and overlay pictures, the text block, the
// chrome pass and the two textured cubes. Like the rest of the scenes' code
// they leave the OpenGL state as each comment says, for the next pass or
// scene to start from.

class dru_cTexture;

// A full-screen picture with white, opaque colour under whatever blending and
// depth test are current.
void DrawBackgroundPicture(dru_cTexture& texture);
// A full-screen picture blended by its alpha; leaves blending off and the
// blend function at ONE, ONE.
void DrawOverlayPicture(dru_cTexture& texture);

// Text block around the caller's PrintText calls: identity matrix, blending
// by alpha, the font bound. EndTextBlock switches blending off and leaves the
// blend function SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
void BeginTextBlock(dru_cTexture& font);
void EndTextBlock();

// The chrome pass: draw() once more sphere-mapped and added on top, with the
// chrome texture bound. setAdditive also sets the blend function ONE, ONE
// (otherwise the one in force is used). Always ends with the depth test,
// blending and texture generation off.
void ChromePass(dru_cTexture& chrome, bool setAdditive, void (*draw)());

// The two textured cubes from -1 to 1 (texCubeFace, texTexelRadial bound),
// drawn by DrawCubeQuads. No normals, no colour.
void DrawPictureCube();
void DrawRadialCube();
