/*
 * Lays out an archive in memory from the entries added to an ArchiveWriter and optionally writes
 * it to disk. Add copies each entry's name, bytes, storage mode and fault switches into
 * `entries_`. Build then works in passes: it picks each entry's payload (raw content or a zlib
 * stream) and name field, computes every record and data offset, fills a zeroed buffer, and last
 * applies the file-level faults. WriteFile only calls Build and saves the result. FindHiddenEntry
 * is independent and checks a name list for entries that an earlier name would shadow.
 */
#include "tools/pack/archive_writer.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

// zlib: the compressed entries are zlib streams (compress2 at the best level).
#include <zlib.h>

namespace tools::pack {

namespace {

constexpr size_t kHeaderBytes = 12;
constexpr size_t kMaxFileBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max());

// Stores `v` little-endian at `at`, which must already lie inside `b`; for example, 0x01020304
// becomes the bytes 04 03 02 01.
void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

bool DeflateContent(const std::vector<uint8_t>& content, std::vector<uint8_t>* stream) {
    // compressBound gives the worst-case stream size, so compress2 never runs out of room; the
    // vector is then shrunk to the length compress2 reports.
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    stream->resize(length);
    const int rc = compress2(stream->data(), &length, content.data(),
                             static_cast<uLong>(content.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) return false;
    stream->resize(length);
    return true;
}

// The bytes of the name field: the name, its terminating zero unless left
// out on purpose, and any padding zeros.
std::vector<uint8_t> NameField(const std::string& name, const EntryFaults& faults) {
    std::vector<uint8_t> field(name.begin(), name.end());
    if (!faults.omitTerminator) field.push_back(0);
    if (faults.namePadding > 0) field.insert(field.end(), static_cast<size_t>(faults.namePadding), 0);
    return field;
}

}  // namespace

bool ArchiveWriter::Add(const std::string& name, const void* bytes, size_t length, Storage storage,
                        const EntryFaults& faults) {
    // A zero byte inside the name would end the terminated name field early.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    if (length > kMaxFileBytes || (length > 0 && bytes == nullptr)) return false;
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    // The content is copied, so the caller's buffer may go away before Build.
    entries_.push_back(Entry{name, std::vector<uint8_t>(begin, begin + length), storage, faults});
    return true;
}

bool ArchiveWriter::Build(std::vector<uint8_t>* out, std::vector<EntryLayout>* layout) const {
    out->clear();
    const size_t n = entries_.size();

    // What lies at each entry's data offset, and each record's name field.
    std::vector<std::vector<uint8_t>> payloads(n);
    std::vector<std::vector<uint8_t>> names(n);
    std::vector<bool> compressed(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        // Both Compressed and Smallest are deflated first; Smallest may fall back to stored below.
        compressed[i] = e.storage != Storage::Stored;
        if (compressed[i]) {
            if (!DeflateContent(e.content, &payloads[i])) return false;
            if (e.storage == Storage::Smallest && payloads[i].size() >= e.content.size()) {
                compressed[i] = false;
            } else if (e.faults.corruptStream) {
                // The Adler-32 trailer no longer matches, so zlib refuses the stream.
                payloads[i].back() ^= 0x5A;
            }
        }
        if (!compressed[i]) payloads[i] = e.content;
        names[i] = NameField(e.name, e.faults);
    }

    // Header, offset table, the records in entry order, then the entries' bytes.
    size_t total = kHeaderBytes + 4 * n;
    std::vector<size_t> recordAt(n), dataAt(n);
    for (size_t i = 0; i < n; ++i) {
        recordAt[i] = total;
        total += 4 + names[i].size() + 16;
    }
    for (size_t i = 0; i < n; ++i) {
        dataAt[i] = total;
        total += payloads[i].size();
        if (total > kMaxFileBytes) return false;
    }
    if (total > kMaxFileBytes) return false;

    std::vector<uint8_t> file(total, 0);
    // Each value_or writes the computed value unless a test set an override.
    Put32(file, 0, fileFaults_.magic.value_or(kArchiveMagic));
    Put32(file, 4, fileFaults_.version.value_or(kArchiveVersion));
    Put32(file, 8, fileFaults_.count.value_or(static_cast<int32_t>(n)));
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        const EntryFaults& f = e.faults;
        Put32(file, kHeaderBytes + 4 * i, f.recordOffset.value_or(static_cast<int32_t>(recordAt[i])));

        size_t at = recordAt[i];
        Put32(file, at, f.nameLength.value_or(static_cast<int32_t>(names[i].size())));
        at += 4;
        std::memcpy(file.data() + at, names[i].data(), names[i].size());
        at += names[i].size();
        Put32(file, at, f.compressedFlag.value_or(compressed[i] ? 1 : 0));
        Put32(file, at + 4, f.size.value_or(static_cast<int32_t>(e.content.size())));
        // Stored entries write 0 here, and their size field alone gives the length at the data
        // offset.
        Put32(file, at + 8, f.packedSize.value_or(compressed[i] ? static_cast<int32_t>(payloads[i].size()) : 0));
        Put32(file, at + 12, f.dataOffset.value_or(static_cast<int32_t>(dataAt[i])));

        if (!payloads[i].empty()) std::memcpy(file.data() + dataAt[i], payloads[i].data(), payloads[i].size());
    }
    // Truncation happens after every offset has been filled in, so the cut file still claims its
    // full layout.
    if (fileFaults_.truncateTo && *fileFaults_.truncateTo < file.size()) file.resize(*fileFaults_.truncateTo);

    if (layout != nullptr) {
        layout->assign(n, EntryLayout{});
        for (size_t i = 0; i < n; ++i) {
            (*layout)[i] = EntryLayout{recordAt[i], dataAt[i], payloads[i].size(), compressed[i]};
        }
    }
    *out = std::move(file);
    return true;
}

bool ArchiveWriter::WriteFile(const std::string& path, std::vector<EntryLayout>* layout) const {
    std::vector<uint8_t> bytes;
    if (!Build(&bytes, layout)) return false;
    // The unique_ptr closes the file on every early return.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    // fwrite reports 0 items for a zero-length write, so an empty file (truncateTo 0) skips the
    // call rather than fail.
    if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, file.get()) != 1) return false;
    // release hands the file to fclose directly, so a close error, such as a failed flush, is
    // reported.
    return std::fclose(file.release()) == 0;
}

int FindHiddenEntry(const std::vector<std::string>& names, int* hiddenBy) {
    for (size_t later = 0; later < names.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            // Example: {"music.xm", "music"} returns 1 with hiddenBy 0. The reverse order
            // {"music", "music.xm"} returns -1, because the query "music.xm" is not contained in
            // "music". Identical names also count as hidden.
            if (names[earlier].find(names[later]) != std::string::npos) {
                if (hiddenBy != nullptr) *hiddenBy = static_cast<int>(earlier);
                return static_cast<int>(later);
            }
        }
    }
    return -1;
}

}  // namespace tools::pack
