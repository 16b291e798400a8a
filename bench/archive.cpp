// Prints what opening "Data.bin"-sized archives and loading their entries
// costs: open, first load, cached load and name look-up, and the inflater's
// growing-capacity loop against one attempt at the entry's declared size.
//
//   bench_archive [--undeclared-mib N]   (N: size of the zero entry the
//   growing loop inflates, default 4; 16 takes tens of seconds)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "resources/archive.h"
#include "tools/pack/archive_writer.h"
#include "tests/support/noise.h"
#include "tests/support/stopwatch.h"

namespace {

using testsupport::Clock;
using testsupport::MillisecondsSince;
using tools::pack::ArchiveWriter;
using tools::pack::Storage;

using testsupport::Noise;

// A picture-like content: smooth gradients with a little noise, which
// deflate shrinks by a factor of a few, as the demo's pictures.
std::vector<uint8_t> Picture(size_t side, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(side * side * 3);
    for (size_t y = 0; y < side; ++y) {
        for (size_t x = 0; x < side; ++x) {
            uint8_t* p = &v[(y * side + x) * 3];
            p[0] = static_cast<uint8_t>(x + (rng() & 3));
            p[1] = static_cast<uint8_t>(y + (rng() & 3));
            p[2] = static_cast<uint8_t>((x ^ y) + (rng() & 3));
        }
    }
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    int undeclaredMiB = 4;
    if (argc == 3 && std::strcmp(argv[1], "--undeclared-mib") == 0) undeclaredMiB = std::atoi(argv[2]);

    const std::string path = "/tmp/veltrane_bench_archive_" + std::to_string(getpid()) + ".bin";
    ArchiveWriter writer;
    const int kPictures = 64;
    for (int i = 0; i < kPictures; ++i) {
        writer.Add("pic" + std::to_string(i) + ".bmp", Picture(256, static_cast<uint32_t>(i)), Storage::Compressed);
    }
    writer.Add("zeros.bin", std::vector<uint8_t>(16u << 20, 0), Storage::Compressed);
    writer.Add("noise.bin", Noise(4u << 20, 1), Storage::Stored);
    if (!writer.WriteFile(path)) {
        std::fprintf(stderr, "bench_archive: cannot write %s\n", path.c_str());
        return 1;
    }

    dru_cArchive archive;
    auto t = Clock::now();
    if (!archive.Open(path.c_str())) return 1;
    std::printf("open, %d entries:                      %8.3f ms\n", archive.GetEntryCount(), MillisecondsSince(t));

    t = Clock::now();
    for (int i = 0; i < kPictures; ++i) {
        if (archive.Load(("pic" + std::to_string(i) + ".bmp").c_str()) == nullptr) return 1;
    }
    std::printf("first load, %d pictures of 192 KiB:     %8.3f ms\n", kPictures, MillisecondsSince(t));
    t = Clock::now();
    for (int i = 0; i < kPictures; ++i) archive.Load(("pic" + std::to_string(i) + ".bmp").c_str());
    std::printf("cached load, %d pictures:               %8.3f ms\n", kPictures, MillisecondsSince(t));

    t = Clock::now();
    const int kLookups = 100000;
    int32_t found = 0;
    for (int i = 0; i < kLookups; ++i) found += archive.FindIndex("NOISE.BIN");
    std::printf("look-up of the last entry:              %8.3f us  (%d)\n", MillisecondsSince(t) * 1000.0 / kLookups,
                found / kLookups);

    t = Clock::now();
    if (archive.Load("noise.bin") == nullptr) return 1;
    std::printf("load, 4 MiB stored:                     %8.3f ms\n", MillisecondsSince(t));
    t = Clock::now();
    if (archive.Load("zeros.bin") == nullptr) return 1;
    std::printf("load, 16 MiB of zeros compressed:       %8.3f ms\n", MillisecondsSince(t));
    archive.Close();
    std::remove(path.c_str());

    // The growing loop without a declared size, on zeros (over 1000:1).
    const std::vector<uint8_t> zeros(static_cast<size_t>(undeclaredMiB) << 20, 0);
    ArchiveWriter one;
    one.Add("z", zeros, Storage::Compressed);
    std::vector<uint8_t> file;
    std::vector<tools::pack::EntryLayout> layout;
    one.Build(&file, &layout);
    const unsigned char* stream = file.data() + layout[0].dataOffset;
    const int32_t streamLength = static_cast<int32_t>(layout[0].storedBytes);
    int32_t length = 0;
    t = Clock::now();
    unsigned char* block = InflateBuffer(&length, stream, streamLength);
    std::printf("inflate %d MiB of zeros, growing loop:   %8.3f ms\n", undeclaredMiB, MillisecondsSince(t));
    std::free(block);
    t = Clock::now();
    block = InflateBuffer(&length, stream, streamLength, static_cast<int32_t>(zeros.size()));
    std::printf("inflate %d MiB of zeros, declared size:  %8.3f ms\n", undeclaredMiB, MillisecondsSince(t));
    std::free(block);
    return 0;
}
