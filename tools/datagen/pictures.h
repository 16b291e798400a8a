#pragma once
// The pictures the scenes load, by family. Each function appends its
// pictures (and their alpha companions) to `out`.

#include <string>
#include <vector>

#include "tools/datagen/image.h"

namespace tools::datagen {

constexpr int kScreenSide = 512;  // full-screen pictures and overlays
constexpr int kModelSide = 256;   // textures wrapped on models and sphere maps
// A full-screen picture is square but shown over the 640 x 480 screen, so
// it is widened by a third: shapes that must look round are drawn narrowed
// by this factor across.
constexpr float kScreenAspect = 4.0f / 3.0f;

// Full-screen backgrounds: "fond01.bmp", "machineslavation.bmp",
// "super_ciel.bmp", "logo_tamsk.bmp", "desertgirl.bmp".
void PaintBackgrounds(std::vector<Picture>& out, const std::string& fontDir);

// Overlays drawn over a scene, with their companions: "screen_mask.bmp",
// "title.bmp", "ntitle.bmp", "twirl.bmp", "picdesign.bmp", "greetscreen.bmp".
void PaintOverlays(std::vector<Picture>& out, const std::string& fontDir);

// Textures of models, cubes and quads.
void PaintMaterials(std::vector<Picture>& out);

// Sphere maps of the chrome passes.
void PaintChromes(std::vector<Picture>& out);

// Every picture of the data file, font included; empty when a typeface
// cannot be loaded from `fontDir`.
std::vector<Picture> MakeAllPictures(const std::string& fontDir);

}  // namespace tools::datagen
