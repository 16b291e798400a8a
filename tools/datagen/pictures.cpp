#include "tools/datagen/pictures.h"

#include "tools/datagen/font.h"

namespace tools::datagen {

std::vector<Picture> MakeAllPictures(const std::string& fontDir) {
    std::vector<Picture> out;
    std::vector<Picture> font = MakeFontPictures(fontDir);
    if (font.empty()) return {};
    PaintBackgrounds(out, fontDir);
    PaintOverlays(out, fontDir);
    PaintMaterials(out);
    PaintChromes(out);
    for (Picture& p : font) out.push_back(std::move(p));
    return out;
}

}  // namespace tools::datagen
