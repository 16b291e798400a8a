// Prints what making the demo's data costs at build time (pictures, music,
// packing) and what reading it back costs in the frame a scene starts in:
// each scene's pictures read from the archive, inflated and decoded with
// their companions (the upload to GL comes on top).

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

#include "resources/archive.h"
#include "resources/image.h"
#include "tools/datagen/pack.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/preview.h"
#include "tools/datagen/song.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::MillisecondsSince;

// A scene's label and the pictures its start loads, in order; each pair's second name is the alpha
// companion decoded with the picture, or null when there is none.
struct Scene {
    const char* name;
    std::vector<std::pair<const char*, const char*>> pictures;  // picture, companion or null
};

// Each scene's loads, as its init makes them.
const std::vector<Scene>& Scenes() {
    // Built once, on the first call, and shared by every later call. A picture listed in several
    // scenes, such as font.bmp, is loaded again for each of them, since LoadPicture releases it.
    static const std::vector<Scene> list = {
        {"intro", {{"logo_tamsk.bmp", nullptr}, {"font.bmp", "font_alpha.bmp"}}},
        {"synapse helix", {{"chrome_spot.bmp", nullptr}, {"text_synaspe.bmp", nullptr}, {"screen_mask.bmp", nullptr},
                           {"ntitle.bmp", "ntitle_alpha.bmp"}}},
        {"desert", {{"flottewave.bmp", nullptr}, {"wavechrome.bmp", nullptr}, {"desertgirl.bmp", nullptr}, {"halo.bmp", nullptr}}},
        {"chrome object", {{"fond01.bmp", nullptr}, {"texelradial.bmp", nullptr}, {"ken_gatchaman.bmp", nullptr},
                           {"chrometxt.bmp", nullptr}, {"title.bmp", "title_alpha.bmp"}}},
        {"machine", {{"machineslavation.bmp", nullptr}, {"chrometxtround.bmp", nullptr}, {"texturepiece_2.bmp", nullptr}}},
        {"greetings", {{"super_ciel.bmp", nullptr}, {"skin.bmp", nullptr}, {"eye.bmp", nullptr}, {"cheveux.bmp", nullptr},
                       {"plume.bmp", nullptr}, {"greetscreen.bmp", "greetscreen_alpha.bmp"}, {"font.bmp", "font_alpha.bmp"}}},
        {"morph", {{"staticmetal.bmp", nullptr}, {"steelchrome.bmp", nullptr}, {"super_ciel.bmp", nullptr},
                   {"picdesign.bmp", "picdesign_alpha.bmp"}}},
        {"tunnel", {{"text_tunnel.bmp", nullptr}, {"chrometxt.bmp", nullptr}, {"twirl.bmp", "twirl_alpha.bmp"},
                    {"font.bmp", "font_alpha.bmp"}}},
        {"end scroller", {{"logo_tamsk.bmp", nullptr}, {"font.bmp", "font_alpha.bmp"}, {"fake.bmp", nullptr}}},
    };
    return list;
}

// Reads, inflates and decodes one picture with its companion, then releases
// the archive's copies, as the texture loader does.
bool LoadPicture(dru_cArchive& archive, const char* name, const char* alphaName) {
    // The entry is looked up only for its size: the decoder needs a byte count, which the pointer
    // from Load does not give. If either the look-up or the load fails, nothing is decoded and the
    // result is false.
    const dru_cArchiveEntry* e = archive.FindEntry(name);
    const unsigned char* bytes = archive.Load(name);
    if (!e || !bytes) return false;
    const dru_cArchiveEntry* ae = alphaName ? archive.FindEntry(alphaName) : nullptr;
    const unsigned char* alpha = alphaName ? archive.Load(alphaName) : nullptr;
    dru_cImage image;
    // The companion's length is passed only when both its entry and its bytes were found;
    // otherwise it is 0.
    const bool ok = image.LoadFromMemory(bytes, static_cast<size_t>(e->size), alpha,
                                         ae && alpha ? static_cast<size_t>(ae->size) : 0);
    // Releasing the copies means the next of the five runs reads and inflates them again rather
    // than reusing what the archive already holds.
    archive.Release(name);
    if (alphaName) archive.Release(alphaName);
    return ok;
}

}  // namespace

int main() {
    using namespace tools::datagen;
    auto t = Clock::now();
    // An empty result is taken to mean the directory held no typefaces, and the run ends before
    // anything else is timed.
    const std::vector<Picture> pictures = MakeAllPictures(VELTRANE_FONT_DIR);
    const double picturesMs = MillisecondsSince(t);
    if (pictures.empty()) {
        std::fprintf(stderr, "bench_datagen: no typefaces in %s\n", VELTRANE_FONT_DIR);
        return 1;
    }
    t = Clock::now();
    const Song song = ComposeSong();
    const double composeMs = MillisecondsSince(t);
    t = Clock::now();
    // Each stage is timed on its own, in this order, because the module written here is what
    // PackData packs next to the pictures.
    const std::vector<uint8_t> module = WriteSongXm(song);
    const double xmMs = MillisecondsSince(t);
    t = Clock::now();
    const std::vector<uint8_t> data = PackData(pictures, module);
    const double packMs = MillisecondsSince(t);

    std::printf("build time\n");
    std::printf("  pictures and font (%zu)    %8.1f ms\n", pictures.size(), picturesMs);
    std::printf("  composition and synthesis  %8.1f ms\n", composeMs);
    std::printf("  XM writing                 %8.1f ms  (%zu bytes)\n", xmMs, module.size());
    std::printf("  BMP writing and packing    %8.1f ms  (Data.bin %zu bytes)\n", packMs, data.size());

    // mkstemp fills in the XXXXXX and creates the file; its descriptor is closed at once because
    // WriteFile opens the file again by name.
    char path[] = "/tmp/bench_datagenXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 1;
    close(fd);
    if (!WriteFile(path, data)) return 1;
    dru_cArchive archive;
    // The temporary file is removed on this failure path too, as it is at the end.
    if (!archive.Open(path)) {
        unlink(path);
        return 1;
    }
    std::printf("scene start: read, inflate and decode its pictures (best of 5)\n");
    for (const Scene& s : Scenes()) {
        // 1e9 ms is a starting value that any real run replaces; keeping the fastest of five runs
        // leaves out runs slowed by other work.
        double best = 1e9;
        bool ok = true;
        for (int run = 0; run < 5; ++run) {
            const auto start = Clock::now();
            // The load is evaluated before ok, so every picture is still loaded after an earlier
            // failure, and one failure in any of the five runs marks the whole scene.
            for (const auto& p : s.pictures) ok = LoadPicture(archive, p.first, p.second) && ok;
            best = std::min(best, MillisecondsSince(start));
        }
        std::printf("  %-14s %zu pictures %8.2f ms%s\n", s.name, s.pictures.size(), best, ok ? "" : "  (a load failed)");
    }
    archive.Close();
    unlink(path);
    return 0;
}
