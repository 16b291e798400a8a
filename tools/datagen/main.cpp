// Generates the demo's data file: every picture the scenes load, the bitmap
// font and the music module, packed into one archive. Optionally also writes
// a contact sheet of the pictures and the module rendered to a WAV file.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datagen/pack.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/preview.h"
#include "tools/datagen/song.h"

namespace {

struct Options {
    std::string fonts = "/usr/share/fonts/truetype/dejavu";
    std::string out, sheet, wav;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (std::strcmp(a, "--fonts") == 0) o.fonts = value;
        else if (std::strcmp(a, "--out") == 0) o.out = value;
        else if (std::strcmp(a, "--sheet") == 0) o.sheet = value;
        else if (std::strcmp(a, "--wav") == 0) o.wav = value;
        else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::datagen;
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: datagen [--fonts DIR] [--out Data.bin] [--sheet sheet.png] [--wav music.wav]\n");
        return 2;
    }
    // The pictures are only made when something needs them: rendering the
    // music alone stays quick.
    std::vector<Picture> pictures;
    if (!o.out.empty() || !o.sheet.empty()) pictures = MakeAllPictures(o.fonts);
    if (pictures.empty() && (!o.out.empty() || !o.sheet.empty())) {
        std::fprintf(stderr, "datagen: cannot load the typefaces in %s\n", o.fonts.c_str());
        return 1;
    }
    const std::vector<uint8_t> module = WriteSongXm(ComposeSong());
    if (module.empty()) {
        std::fprintf(stderr, "datagen: the module could not be written\n");
        return 1;
    }
    if (!o.out.empty()) {
        const std::vector<uint8_t> data = PackData(pictures, module);
        if (data.empty() || !WriteFile(o.out, data)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", o.out.c_str());
            return 1;
        }
    }
    if (!o.sheet.empty() && !WriteFile(o.sheet, ContactSheet(pictures, o.fonts + "/DejaVuSans.ttf"))) {
        std::fprintf(stderr, "datagen: cannot write %s\n", o.sheet.c_str());
        return 1;
    }
    if (!o.wav.empty()) {
        const std::vector<uint8_t> wav = RenderWav(module);
        if (wav.empty() || !WriteFile(o.wav, wav)) {
            std::fprintf(stderr, "datagen: cannot render the module to %s\n", o.wav.c_str());
            return 1;
        }
    }
    return 0;
}
