/*
 * Builds the data archive by walking EntryOrder. Each picture is found by name and encoded as a
 * BMP, and the module is stored as it is. The first missing or rejected entry makes the result
 * empty.
 */
#include "tools/datagen/pack.h"

#include <map>

#include "tools/bmp/bmp_writer.h"
#include "tools/pack/archive_writer.h"

namespace tools::datagen {

const std::vector<std::string>& EntryOrder() {
    // The list is built once, on the first call. Its order is the storage order.
    static const std::vector<std::string> order = {
        "fond01.bmp", "texelradial.bmp", "halo.bmp", "ken_gatchaman.bmp", "texturepiece_2.bmp",
        "text_synaspe.bmp", "screen_mask.bmp", "flottewave.bmp", "staticmetal.bmp", "text_tunnel.bmp",
        "chrometxt.bmp", "chrometxtround.bmp", "chrome_spot.bmp", "wavechrome.bmp", "steelchrome.bmp",
        "title.bmp", "title_alpha.bmp", "ntitle.bmp", "ntitle_alpha.bmp", "machineslavation.bmp",
        "twirl.bmp", "twirl_alpha.bmp", "picdesign.bmp", "picdesign_alpha.bmp", "super_ciel.bmp",
        "logo_tamsk.bmp", "desertgirl.bmp", "greetscreen.bmp", "greetscreen_alpha.bmp", "skin.bmp",
        "eye.bmp", "cheveux.bmp", "plume.bmp", "font.bmp", "font_alpha.bmp", "fake.bmp", kModuleName};
    return order;
}

std::vector<uint8_t> PackData(const std::vector<Picture>& pictures, const std::vector<uint8_t>& module) {
    // If two pictures share a name, the later one wins. The pointers stay valid because `pictures`
    // outlives this call.
    std::map<std::string, const Picture*> byName;
    for (const Picture& p : pictures) byName[p.name] = &p;
    pack::ArchiveWriter writer;
    // Pictures whose names are not in the order are left out of the archive.
    for (const std::string& name : EntryOrder()) {
        bool added = false;
        if (name == kModuleName) {
            // The module is mostly synthesised sample data, which deflates
            // poorly; stored, the player reads it without inflating.
            added = !module.empty() && writer.Add(name, module, pack::Storage::Stored);
        } else {
            const auto it = byName.find(name);
            // A name without a picture aborts the whole pack.
            if (it == byName.end()) return {};
            const Picture& p = *it->second;
            const std::vector<uint8_t> bmp = bmp::WriteRgb(p.width, p.height, p.rgb.data());
            // Pictures deflate well (smooth gradients, flat alpha); the tiny
            // placeholder is not worth inflating and stays stored.
            const pack::Storage storage = bmp.size() < 1024 ? pack::Storage::Stored : pack::Storage::Smallest;
            added = writer.Add(name, bmp, storage);
        }
        if (!added) return {};
    }
    std::vector<uint8_t> out;
    // Build writes into `out`. If it fails, an empty vector is returned instead of a partial
    // archive.
    if (!writer.Build(&out)) return {};
    return out;
}

}  // namespace tools::datagen
