#pragma once
// Fixture pictures for the synapse helix, desert, chrome-object and machine
// scenes: every entry they request, each a small solid picture of its own
// colour, so a test can tell from a texture object's pixels which entry it
// holds. "title" entries stand before "ntitle" entries, as the data file's
// maker must keep them; alpha companions are opaque grey.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/archive_builder.h"
#include "tests/support/bmp_builder.h"

namespace testsupport {

struct ObjectScenePicture {
    const char* entry;
    uint8_t rgb[3];
    bool compressed;
};

inline const std::vector<ObjectScenePicture>& ObjectScenePictures() {
    static const std::vector<ObjectScenePicture> pictures = {
        {"title.bmp", {200, 40, 40}, false},
        {"title_alpha.bmp", {128, 128, 128}, false},
        {"ntitle.bmp", {40, 200, 40}, true},
        {"ntitle_alpha.bmp", {128, 128, 128}, true},
        {"chrome_spot.bmp", {10, 20, 30}, true},
        {"text_synaspe.bmp", {11, 21, 31}, false},
        {"screen_mask.bmp", {12, 22, 32}, true},
        {"flottewave.bmp", {13, 23, 33}, false},
        {"wavechrome.bmp", {14, 24, 34}, true},
        {"desertgirl.bmp", {15, 25, 35}, false},
        {"halo.bmp", {16, 26, 36}, true},
        {"fond01.bmp", {17, 27, 37}, false},
        {"texelradial.bmp", {18, 28, 38}, true},
        {"ken_gatchaman.bmp", {19, 29, 39}, false},
        {"chrometxt.bmp", {20, 30, 40}, true},
        {"machineslavation.bmp", {21, 31, 41}, false},
        {"chrometxtround.bmp", {22, 32, 42}, true},
        {"texturepiece_2.bmp", {23, 33, 43}, false},
    };
    return pictures;
}

// The fixture's pictures, leaving out the entries named in `without`.
inline testsupport::ArchiveBuilder ObjectSceneArchive(const std::vector<std::string>& without = {}) {
    testsupport::ArchiveBuilder archive;
    for (const ObjectScenePicture& p : ObjectScenePictures()) {
        bool skip = false;
        for (const std::string& w : without) skip = skip || w == p.entry;
        if (skip) continue;
        std::vector<uint8_t> bmp = BmpBuilder::Solid(8, 8, p.rgb[0], p.rgb[1], p.rgb[2]).bytes;
        if (p.compressed)
            archive.Compressed(p.entry, bmp);
        else
            archive.Stored(p.entry, bmp);
    }
    return archive;
}

// The colour the fixture gives `entry`; null for an entry it lacks.
inline const uint8_t* ObjectScenePictureColour(const std::string& entry) {
    for (const ObjectScenePicture& p : ObjectScenePictures())
        if (entry == p.entry) return p.rgb;
    return nullptr;
}

}  // namespace testsupport
