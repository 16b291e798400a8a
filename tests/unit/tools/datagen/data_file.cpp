/*
 * Opens the build's data archive once per process and hands its entries to the tests as byte
 * copies or decoded images. Archive keeps the one archive in function statics, EntryBytes loads an
 * entry, copies it and releases it, and Decode builds an image from one entry or from a picture
 * and its companion. CuePlan and SceneRequests build their constant tables on first call and
 * return them by reference.
 */
#include "tests/unit/tools/datagen/data_file.h"


namespace testsupport {

dru_cArchive* Archive() {
    static dru_cArchive archive;
    // The open result is static too, so Open runs only on the first call; if it fails, every later
    // call returns null without trying again.
    static const bool open = archive.Open(VELTRANE_DATA_FILE);
    return open ? &archive : nullptr;
}

std::vector<uint8_t> EntryBytes(const std::string& name) {
    dru_cArchive* a = Archive();
    if (!a) return {};
    // Both the entry's size and its loaded bytes are needed; if either is missing the result is
    // empty, so an empty entry reads the same as a missing one.
    const dru_cArchiveEntry* e = a->FindEntry(name.c_str());
    const unsigned char* bytes = a->Load(name.c_str());
    if (!e || !bytes) return {};
    // The copy is made before Release, so the returned vector stays valid after the archive drops
    // its buffer.
    std::vector<uint8_t> out(bytes, bytes + e->size);
    a->Release(name.c_str());
    return out;
}

std::unique_ptr<dru_cImage> Decode(const std::string& name, const std::string& alphaName) {
    const std::vector<uint8_t> bmp = EntryBytes(name);
    const std::vector<uint8_t> alpha = alphaName.empty() ? std::vector<uint8_t>() : EntryBytes(alphaName);
    // A companion that is named but reads empty fails the whole decode rather than falling back to
    // an opaque picture.
    if (bmp.empty() || (!alphaName.empty() && alpha.empty())) return nullptr;
    auto image = std::make_unique<dru_cImage>();
    // Without a companion the alpha pointer is null and its size is 0.
    const bool ok = image->LoadFromMemory(bmp.data(), bmp.size(), alphaName.empty() ? nullptr : alpha.data(),
                                          alpha.size());
    if (!ok) return nullptr;
    return image;
}

const std::vector<double>& CuePlan() {
    static const std::vector<double> plan = [] {
        // Cue n sits at index n - 1; these 20 come first, in ascending order.
        std::vector<double> p = {1.0, 2.5, 4.5, 6.5, 8.5, 10.5, 12.0,
                                 14, 18, 22, 26, 29, 33, 37, 42, 47, 51, 56, 61, 65.5};
        // Fourteen cues 1.75 s apart, from 68.0 up to 68 + 1.75 * 13 = 90.75, just before the next
        // listed cue at 92: 49 cues in all.
        for (int i = 0; i < 14; ++i) p.push_back(68.0 + 1.75 * i);
        for (double t : {92.0, 93.5, 96.0, 99.0, 102.0, 105.0, 108.0, 111.0, 114.0, 117.0, 119.5, 122.0, 124.5,
                         127.0, 131.0})
            p.push_back(t);
        return p;
    }();
    return plan;
}

// Every texture load of the scenes, as the demo's table of texture objects
// lists them (repeated requests of one picture appear once).
const std::vector<Request>& SceneRequests() {
    // The third field marks full-screen pictures; the tests read this list in this order.
    static const std::vector<Request> requests = {
        {"fond01.bmp", "", true},
        {"texelradial.bmp", "", false},
        {"halo.bmp", "", false},
        {"ken_gatchaman.bmp", "", false},
        {"texturepiece_2.bmp", "", false},
        {"text_synaspe.bmp", "", false},
        {"screen_mask.bmp", "", true},
        {"flottewave.bmp", "", false},
        {"staticmetal.bmp", "", false},
        {"text_tunnel.bmp", "", false},
        {"chrometxt.bmp", "", false},
        {"chrometxtround.bmp", "", false},
        {"chrome_spot.bmp", "", false},
        {"wavechrome.bmp", "", false},
        {"steelchrome.bmp", "", false},
        {"ntitle.bmp", "ntitle_alpha.bmp", true},
        {"title.bmp", "title_alpha.bmp", true},
        {"machineslavation.bmp", "", true},
        {"twirl.bmp", "twirl_alpha.bmp", true},
        {"picdesign.bmp", "picdesign_alpha.bmp", true},
        {"super_ciel.bmp", "", true},
        {"logo_tamsk.bmp", "", true},
        {"desertgirl.bmp", "", true},
        {"greetscreen.bmp", "greetscreen_alpha.bmp", true},
        {"skin.bmp", "", false},
        {"eye.bmp", "", false},
        {"cheveux.bmp", "", false},
        {"plume.bmp", "", false},
        {"font.bmp", "font_alpha.bmp", false},
        {"fake.bmp", "", false},
    };
    return requests;
}

}  // namespace testsupport
