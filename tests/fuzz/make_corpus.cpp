// make_corpus DIR: writes the seed corpus of the archive fuzz target, small
// valid and broken archives made with the archive writer. The name's prefix
// says what the archive must do: "valid_" opens and every entry loads,
// "refused_" does not open, "entry_" opens but its entry "bad" fails alone.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/pack/archive_writer.h"

namespace {

using tools::pack::ArchiveFaults;
using tools::pack::ArchiveWriter;
using tools::pack::EntryFaults;
using tools::pack::Storage;

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The text repeats, so it gives the compressor something to shrink; at 42 bytes it also sets the
// numbers below, where a declared size of 41 is one byte short of what its stream inflates to.
const std::vector<uint8_t> kText = bytesOf("a picture, a picture, a picture, a picture");
// A long run of one value, used for every sound "good" entry, so each pair also holds an entry of
// a few thousand bytes.
const std::vector<uint8_t> kZeros(3000, 0);

struct Seed {
    const char* name;
    ArchiveWriter writer;
};

// The entry that carries the faults is added first, so a broken "bad" record sits in front of the
// sound compressed "good" one and the seed shows whether the reader still reaches the second
// entry; the file-level faults are applied last, after both entries exist.
ArchiveWriter pair(Storage badStorage, const EntryFaults& faults, const ArchiveFaults& file = {}) {
    ArchiveWriter w;
    w.Add("bad.bmp", kText, badStorage, faults);
    w.Add("good.bmp", kZeros, Storage::Compressed);
    w.SetFaults(file);
    return w;
}

// Builds a fault set with exactly one field set, whatever that field's type; the static_cast lets
// plain int literals such as 5000 or 0x7FFFFFFF fill an optional of any integer type.
template <typename Faults, typename T, typename V>
Faults with(std::optional<T> Faults::*field, V value) {
    Faults f;
    f.*field = static_cast<T>(value);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // A usage error exits with 2, unlike the 1 of a failed write, so a build script can tell the
    // two apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    EntryFaults padded;
    padded.namePadding = 3;
    EntryFaults unterminated;
    unterminated.omitTerminator = true;
    EntryFaults corrupt;
    corrupt.corruptStream = true;

    std::vector<Seed> seeds;
    // An archive with no entries at all; the prefix says it must still open.
    seeds.push_back({"valid_empty", ArchiveWriter()});
    // A negative entry count in the header is expected to open, per its "valid_" prefix, not to be
    // refused.
    seeds.push_back({"valid_count_negative", pair(Storage::Stored, {}, with(&ArchiveFaults::count, -3))});
    seeds.push_back({"valid_stored", pair(Storage::Stored, {})});
    seeds.push_back({"valid_compressed", pair(Storage::Compressed, {})});
    seeds.push_back({"valid_padded_name", pair(Storage::Stored, padded)});
    seeds.push_back({"valid_unterminated_name", pair(Storage::Compressed, unterminated)});
    {
        // Four names that contain one another ("title" inside "ntitle", both inside their "_alpha"
        // forms), mixing stored and compressed data, so a lookup that matched on a prefix or
        // suffix would load the wrong block.
        ArchiveWriter w;
        w.Add("title.bmp", kText, Storage::Stored);
        w.Add("ntitle.bmp", kZeros, Storage::Compressed);
        w.Add("title_alpha.bmp", kZeros, Storage::Compressed);
        w.Add("ntitle_alpha.bmp", kText, Storage::Stored);
        seeds.push_back({"valid_titles", w});
    }
    seeds.push_back({"refused_magic", pair(Storage::Stored, {}, with(&ArchiveFaults::magic, 0x1E717030))});
    seeds.push_back({"refused_version", pair(Storage::Stored, {}, with(&ArchiveFaults::version, 2))});
    seeds.push_back({"refused_header", pair(Storage::Stored, {}, with(&ArchiveFaults::truncateTo, 10))});
    seeds.push_back({"refused_count_huge", pair(Storage::Stored, {}, with(&ArchiveFaults::count, 0x7FFFFFFF))});
    seeds.push_back({"refused_cut_record", pair(Storage::Stored, {}, with(&ArchiveFaults::truncateTo, 30))});
    seeds.push_back({"refused_record_offset", pair(Storage::Stored, with(&EntryFaults::recordOffset, 5000))});
    seeds.push_back({"refused_name_length_0", pair(Storage::Stored, with(&EntryFaults::nameLength, 0))});
    seeds.push_back({"refused_name_length_huge",
                     pair(Storage::Stored, with(&EntryFaults::nameLength, 0x7FFFFFFF))});
    seeds.push_back({"entry_size_0", pair(Storage::Stored, with(&EntryFaults::size, 0))});
    seeds.push_back({"entry_size_past_end", pair(Storage::Stored, with(&EntryFaults::size, 5000))});
    seeds.push_back({"entry_offset_past_end", pair(Storage::Compressed, with(&EntryFaults::dataOffset, 5000))});
    seeds.push_back({"entry_packed_past_end", pair(Storage::Compressed, with(&EntryFaults::packedSize, 5000))});
    seeds.push_back({"entry_packed_0", pair(Storage::Compressed, with(&EntryFaults::packedSize, 0))});
    seeds.push_back({"entry_inflated_longer", pair(Storage::Compressed, with(&EntryFaults::size, 41))});
    seeds.push_back({"entry_inflated_huge", pair(Storage::Compressed, with(&EntryFaults::size, 0x7FFFFFFF))});
    seeds.push_back({"entry_corrupt_stream", pair(Storage::Compressed, corrupt)});

    // Each seed becomes DIR/<name>.bin; DIR must already exist, and the first failed write stops
    // the run, leaving earlier seeds in place.
    for (const Seed& seed : seeds) {
        const std::string path = dir + "/" + seed.name + ".bin";
        if (!seed.writer.WriteFile(path)) {
            std::fprintf(stderr, "make_corpus: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
