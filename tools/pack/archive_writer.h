#pragma once
// Writes "Data.bin" archives: a 12-byte header (magic, version, entry
// count), the table of record offsets, one directory record per entry and
// the entries' bytes, each stored or as a zlib stream. Entries keep the
// order they were added in, which is the order the archive searches them.
//
// Shared by the packer command, the data generator and the tests. Tests use
// the fault switches to write archives that are broken in one chosen way;
// everything else leaves them at their defaults and gets a valid file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::pack {

inline constexpr int32_t kArchiveMagic = 0x3070711E;
inline constexpr int32_t kArchiveVersion = 1;

// Smallest compresses the entry and keeps the zlib stream only when it is
// shorter than the content itself.
enum class Storage { Stored, Compressed, Smallest };

// Deliberate faults of one entry. Each set override replaces the value the
// writer would have written; the rest of the file is laid out as usual (an
// overridden name length changes the length field only, not the name bytes).
struct EntryFaults {
    std::optional<int32_t> recordOffset;
    std::optional<int32_t> nameLength;
    std::optional<int32_t> compressedFlag;
    std::optional<int32_t> size;
    std::optional<int32_t> packedSize;
    std::optional<int32_t> dataOffset;
    // Zero bytes after the name's terminator, counted in the name length.
    int32_t namePadding = 0;
    // The name field holds the name's bytes only, without its zero byte.
    bool omitTerminator = false;
    // Flips bits in the middle of the zlib stream (compressed entries).
    bool corruptStream = false;
};

// Deliberate faults of the whole file.
struct ArchiveFaults {
    std::optional<int32_t> magic;
    std::optional<int32_t> version;
    std::optional<int32_t> count;
    // Cuts the file to this many bytes (when it is longer).
    std::optional<size_t> truncateTo;
};

// Where one entry landed in the written file.
struct EntryLayout {
    size_t recordOffset = 0;
    size_t dataOffset = 0;
    size_t storedBytes = 0;  // bytes at dataOffset: content or zlib stream
    bool compressed = false;
};

class ArchiveWriter {
public:
    // Adds an entry after the ones added before. The name is written as
    // given (the packer command refuses capitals; tests may want them).
    // False when the name is empty or holds a zero byte, or the content is
    // too large for the format's 32-bit sizes; nothing is added then.
    bool Add(const std::string& name, const void* bytes, size_t length,
             Storage storage = Storage::Stored, const EntryFaults& faults = {});
    bool Add(const std::string& name, const std::vector<uint8_t>& bytes,
             Storage storage = Storage::Stored, const EntryFaults& faults = {}) {
        return Add(name, bytes.data(), bytes.size(), storage, faults);
    }

    void SetFaults(const ArchiveFaults& faults) { fileFaults_ = faults; }

    // The whole file. False when it would not fit the format's 32-bit
    // offsets or zlib failed; `out` is then left empty.
    bool Build(std::vector<uint8_t>* out, std::vector<EntryLayout>* layout = nullptr) const;

    // Build, then write the file. False on any failure.
    bool WriteFile(const std::string& path, std::vector<EntryLayout>* layout = nullptr) const;

    size_t EntryCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> content;
        Storage storage;
        EntryFaults faults;
    };
    std::vector<Entry> entries_;
    ArchiveFaults fileFaults_;
};

// The archive answers a query with the first entry, in directory order, whose
// name contains it. An entry whose own name is contained in an earlier
// entry's name can therefore never be found by that name. Returns the index
// of the first such entry in `names` (and of the entry that hides it in
// `hiddenBy`), or -1 when every entry can be found by its own name.
int FindHiddenEntry(const std::vector<std::string>& names, int* hiddenBy = nullptr);

}  // namespace tools::pack
