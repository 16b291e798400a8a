// make_seeds DIR: writes the fuzz targets' seeds, DIR/archive/*.bin and
// DIR/bmp/*.bin, with the fixture builders the unit tests use: archives
// valid and broken in each way the writer can break them, and pictures of
// every accepted depth, with and without companions, whole and refused. The
// build runs it, so the seeds follow the writers; no seed is kept in git.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_inputs.h"
#include "tests/support/archive_builder.h"
#include "tests/support/bmp_builder.h"

namespace {

using testsupport::ArchiveBuilder;
using testsupport::BmpBuilder;
using testsupport::BytesOf;
using tools::bmp::Bmp16;
using tools::pack::ArchiveFaults;
using tools::pack::EntryFaults;

using Seeds = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Same bytes as the older corpus generator, so seeds built from either source carry matching
// entries.
const std::vector<uint8_t> kText = BytesOf("a picture, a picture, a picture, a picture");
const std::vector<uint8_t> kZeros(3000, 0);

// An entry "bad" with the faults, stored or compressed, before a sound
// compressed entry "good".
ArchiveBuilder Pair(bool compressed, const EntryFaults& faults, const ArchiveFaults& file = {}) {
    ArchiveBuilder b;
    if (compressed) {
        b.Compressed("bad.bmp", kText, faults);
    } else {
        b.Stored("bad.bmp", kText, faults);
    }
    // "good" is always compressed and always sound, whatever faults "bad" carries.
    b.Compressed("good.bmp", kZeros);
    // File-level faults go in after both entries are added, so they act on the archive as a whole.
    b.Faults(file);
    return b;
}

// Unlike a generic helper, this takes only int32_t fields, so every value passed here must fit in
// 32 signed bits.
EntryFaults EntryFault(std::optional<int32_t> EntryFaults::*field, int32_t value) {
    EntryFaults f;
    f.*field = value;
    return f;
}

ArchiveFaults FileFault(std::optional<int32_t> ArchiveFaults::*field, int32_t value) {
    ArchiveFaults f;
    f.*field = value;
    return f;
}

// Truncation is a byte count; 10 cuts inside the header and 30 cuts inside the entry records, per
// the seed names that use it.
ArchiveFaults CutTo(size_t bytes) {
    ArchiveFaults f;
    f.truncateTo = bytes;
    return f;
}

Seeds ArchiveSeeds() {
    EntryFaults padded;
    padded.namePadding = 3;
    EntryFaults unterminated;
    unterminated.omitTerminator = true;
    EntryFaults corrupt;
    corrupt.corruptStream = true;
    ArchiveBuilder titles;
    // The builder calls chain, so the four entries are added in this written order.
    titles.Stored("title.bmp", kText)
        .Compressed("ntitle.bmp", kZeros)
        .Compressed("title_alpha.bmp", kZeros)
        .Stored("ntitle_alpha.bmp", kText);

    // Each name's prefix tells what the archive code should do with the seed; replay_test needs at
    // least one accepted and one refused input among them.
    const std::vector<std::pair<std::string, ArchiveBuilder>> archives = {
        {"valid_empty", ArchiveBuilder()},
        {"valid_stored", Pair(false, {})},
        {"valid_compressed", Pair(true, {})},
        {"valid_padded_name", Pair(false, padded)},
        {"valid_unterminated_name", Pair(true, unterminated)},
        {"valid_titles", titles},
        {"valid_count_negative", Pair(false, {}, FileFault(&ArchiveFaults::count, -3))},
        {"refused_magic", Pair(false, {}, FileFault(&ArchiveFaults::magic, 0x1E717030))},
        {"refused_version", Pair(false, {}, FileFault(&ArchiveFaults::version, 2))},
        {"refused_header", Pair(false, {}, CutTo(10))},
        {"refused_count_huge", Pair(false, {}, FileFault(&ArchiveFaults::count, 0x7FFFFFFF))},
        {"refused_cut_record", Pair(false, {}, CutTo(30))},
        {"refused_record_offset", Pair(false, EntryFault(&EntryFaults::recordOffset, 5000))},
        {"refused_name_length_0", Pair(false, EntryFault(&EntryFaults::nameLength, 0))},
        {"refused_name_length_huge", Pair(false, EntryFault(&EntryFaults::nameLength, 0x7FFFFFFF))},
        {"entry_size_0", Pair(false, EntryFault(&EntryFaults::size, 0))},
        {"entry_size_past_end", Pair(false, EntryFault(&EntryFaults::size, 5000))},
        {"entry_offset_past_end", Pair(true, EntryFault(&EntryFaults::dataOffset, 5000))},
        {"entry_packed_past_end", Pair(true, EntryFault(&EntryFaults::packedSize, 5000))},
        {"entry_packed_0", Pair(true, EntryFault(&EntryFaults::packedSize, 0))},
        {"entry_inflated_longer", Pair(true, EntryFault(&EntryFaults::size, 41))},
        {"entry_inflated_huge", Pair(true, EntryFault(&EntryFaults::size, 0x7FFFFFFF))},
        {"entry_corrupt_stream", Pair(true, corrupt)},
    };
    Seeds seeds;
    // Each builder is turned into file bytes only here, once all of its entries and faults are
    // set.
    for (const auto& [name, builder] : archives) seeds.emplace_back(name, builder.Bytes());
    return seeds;
}

// Small pictures with odd widths, so rows are not multiples of four bytes.
std::vector<uint8_t> GradientRgb(int width, int height) {
    std::vector<uint8_t> rgb;
    // Three bytes per pixel that wrap modulo 256, so neighbouring pixels differ: pixel 10 gives
    // 70, 130 and 290 mod 256 = 34.
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)});
    return rgb;
}

std::vector<uint16_t> GradientWords(int width, int height) {
    std::vector<uint16_t> words;
    // The product is cut to 16 bits, spreading values over the whole word: pixel 5 gives 13705,
    // pixel 30 gives 82230 mod 65536 = 16694.
    for (int i = 0; i < width * height; ++i) words.push_back(uint16_t(i * 2741));
    return words;
}

Seeds PictureSeeds() {
    const BmpBuilder rgb24 = BmpBuilder::Rgb(5, 3, GradientRgb(5, 3));
    // Unlike the 24-bit rgb24 above, this picture is written at 32 bits per pixel.
    const BmpBuilder rgb32 = BmpBuilder::Rgb(3, 4, GradientRgb(3, 4), 32, 0x80);
    const BmpBuilder plain555 = BmpBuilder::Words(3, 2, GradientWords(3, 2), Bmp16::Rgb555Plain);
    const BmpBuilder masks555 = BmpBuilder::Words(4, 3, GradientWords(4, 3), Bmp16::Rgb555Masks);
    const BmpBuilder masks565 = BmpBuilder::Words(5, 2, GradientWords(5, 2), Bmp16::Rgb565Masks);
    const BmpBuilder grey = BmpBuilder::Solid(4, 4, 0x40, 0x80, 0xC0);
    // A 9x1 picture, used below as the companion of the 3x2 plain555 picture, so the pair's sizes
    // differ.
    const BmpBuilder wide = BmpBuilder::Solid(9, 1, 0xFF, 0xFF, 0xFF);

    const std::vector<std::pair<std::string, std::pair<BmpBuilder, BmpBuilder>>> pairs = {
        {"rgb24", {rgb24, {}}},
        {"rgb32", {rgb32, {}}},
        {"rgb555_plain", {plain555, {}}},
        {"rgb555_masks", {masks555, {}}},
        {"rgb565_masks", {masks565, {}}},
        {"rgb24_with_grey", {rgb24, grey}},
        {"rgb565_with_rgb32", {masks565, rgb32}},
        {"rgb555_with_wider", {plain555, wide}},
        {"rgb32_with_itself", {rgb32, rgb32}},
        {"rgb24_with_refused", {rgb24, BmpBuilder(grey).Bits(8)}},
        {"refused_cut_row", {BmpBuilder(rgb24).CutBy(1), {}}},
        {"refused_cut_header", {BmpBuilder(rgb24).CutTo(40), {}}},
        {"refused_bits", {BmpBuilder(rgb24).Bits(8), {}}},
        {"refused_compression", {BmpBuilder(rgb24).Compression(1), {}}},
        {"refused_masks", {BmpBuilder(masks565).Masks(0xF00, 0xF0, 0xF), {}}},
        {"refused_height_negative", {BmpBuilder(rgb24).Height(-3), {}}},
        {"refused_width_huge", {BmpBuilder(rgb24).Width(0x40000000), {}}},
        {"refused_header_only", {BmpBuilder{tools::bmp::WriteHeader(2, 2, 24, 0)}, grey}},
    };
    Seeds seeds;
    for (const auto& [name, files] : pairs) {
        // Each pair becomes one input: a 4-byte length, the picture, then the companion; an empty
        // companion leaves only the first two parts, which the target reads as a picture with no
        // companion.
        seeds.emplace_back(name, testsupport::JoinPictureInput(files.first.bytes, files.second.bytes));
    }
    return seeds;
}

bool WriteSeeds(const std::string& dir, const Seeds& seeds) {
    // An existing directory is accepted, so a rerun overwrites the seeds in place.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    for (const auto& [name, bytes] : seeds) {
        const std::string path = dir + "/" + name + ".bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        // A zero-length fwrite is skipped because it writes zero items, which would read as a
        // failure.
        const bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
        // fclose runs before the write result is checked, so the handle is closed even when the
        // write failed.
        if (std::fclose(f) != 0 || !ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // mkdir makes one level only, so DIR must exist before WriteSeeds creates its subdirectories.
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "make_seeds: cannot make %s\n", dir.c_str());
        return 1;
    }
    // Each pair puts a target's name beside its seeds; the name is also the subdirectory that
    // replay_test reads.
    for (const auto& [target, seeds] : {std::pair{"archive", ArchiveSeeds()}, {"bmp", PictureSeeds()}}) {
        // An empty seed list counts as a failure, since replay_test asserts that every target has
        // seeds.
        if (seeds.empty() || !WriteSeeds(dir + "/" + target, seeds)) {
            std::fprintf(stderr, "make_seeds: cannot write the %s seeds under %s\n", target, dir.c_str());
            return 1;
        }
    }
    return 0;
}
