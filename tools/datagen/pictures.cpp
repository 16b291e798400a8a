#include "tools/datagen/pictures.h"

#include "tools/datagen/font.h"
#include "tools/datagen/typeface.h"

namespace tools::datagen {

namespace {

// Every face the pictures letter with. A missing one would silently leave a
// title or the logo without its lettering, so it stops the generator.
bool FacesPresent(const std::string& fontDir) {
    for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"}) {
        Typeface face;
        if (!face.Load(FontPath(fontDir, file), 16)) return false;
    }
    return true;
}

}  // namespace

std::vector<Picture> MakeAllPictures(const std::string& fontDir) {
    if (!FacesPresent(fontDir)) return {};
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
