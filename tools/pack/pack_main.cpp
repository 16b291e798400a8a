// pack [--store | --compress] OUT.bin FILE...
//
// Writes an archive holding the given files, in the given order, each under
// its base name. By default an entry is compressed when that makes it
// smaller; --store stores every entry, --compress compresses every entry.
// Refuses names with capital letters (the archive lower-cases every query,
// so such an entry could never be found), empty files (an entry of size 0
// never loads) and names that an earlier entry's name already contains
// (every query for them would find the earlier entry).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pack/archive_writer.h"

namespace {

using tools::pack::ArchiveWriter;
using tools::pack::EntryLayout;
using tools::pack::Storage;

int Usage() {
    std::fprintf(stderr, "usage: pack [--store | --compress] OUT.bin FILE...\n");
    return 2;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasCapital(const std::string& name) {
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') return true;
    }
    return false;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    bytes->clear();
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Storage storage = Storage::Smallest;
    int arg = 1;
    for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
        if (std::strcmp(argv[arg], "--store") == 0) {
            storage = Storage::Stored;
        } else if (std::strcmp(argv[arg], "--compress") == 0) {
            storage = Storage::Compressed;
        } else {
            return Usage();
        }
    }
    if (argc - arg < 2) return Usage();
    const std::string out = argv[arg++];

    ArchiveWriter writer;
    std::vector<std::string> names;
    std::vector<size_t> sizes;
    for (; arg < argc; ++arg) {
        const std::string path = argv[arg];
        const std::string name = BaseName(path);
        if (name.empty() || HasCapital(name)) {
            std::fprintf(stderr, "pack: %s: entry names must be lower case\n", path.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes;
        if (!ReadFile(path, &bytes)) {
            std::fprintf(stderr, "pack: %s: cannot read\n", path.c_str());
            return 1;
        }
        if (bytes.empty()) {
            std::fprintf(stderr, "pack: %s: empty files cannot be loaded from an archive\n", path.c_str());
            return 1;
        }
        if (!writer.Add(name, bytes, storage)) {
            std::fprintf(stderr, "pack: %s: too large for an archive entry\n", path.c_str());
            return 1;
        }
        names.push_back(name);
        sizes.push_back(bytes.size());
    }

    int hiddenBy = -1;
    const int hidden = tools::pack::FindHiddenEntry(names, &hiddenBy);
    if (hidden >= 0) {
        std::fprintf(stderr, "pack: \"%s\" would always be answered by the earlier \"%s\"; list it first\n",
                     names[hidden].c_str(), names[hiddenBy].c_str());
        return 1;
    }

    std::vector<EntryLayout> layout;
    if (!writer.WriteFile(out, &layout)) {
        std::fprintf(stderr, "pack: %s: cannot write the archive\n", out.c_str());
        return 1;
    }
    size_t total = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (layout[i].compressed) {
            std::printf("%-24s %10zu bytes  compressed to %10zu\n", names[i].c_str(), sizes[i],
                        layout[i].storedBytes);
        } else {
            std::printf("%-24s %10zu bytes  stored\n", names[i].c_str(), sizes[i]);
        }
        total += layout[i].storedBytes;
    }
    std::printf("%s: %zu entries, %zu bytes of entry data\n", out.c_str(), names.size(), total);
    return 0;
}
