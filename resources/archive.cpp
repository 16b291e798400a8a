/*
 * Reads a packed archive. Open attaches the file to the reader, then ReadDirectory checks the
 * header, reads the offset table and has ReadRecord turn each offset into an entry, with every
 * offset and length checked against fileSize first. Every method that takes a name finds its entry
 * again through FindIndex. Load seeks through SeekToEntry and reads the stored bytes, inflating
 * them with InflateBuffer when the entry is compressed. It caches the result in the entry until
 * Release or Close frees it.
 */
#include "resources/archive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

// zlib: compressed entries are zlib streams, inflated with one-call uncompress.
#include <zlib.h>

namespace {

// Every block here comes from malloc or realloc, so the unique_ptr must hand it to free rather
// than delete.
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
template <typename T>
using Block = std::unique_ptr<T, FreeDeleter>;

// Magic, version and count, four bytes each, come before the offset table; ReadDirectory subtracts
// this before dividing the rest of the file by four.
constexpr int64_t kHeaderBytes = 12;
// A record is its name length, at least one name byte and four integers.
constexpr int64_t kMinRecordBytes = 4 + 1 + 16;

// One uncompress call into a block of `capacity` bytes. Returns zlib's code;
// on Z_OK `block` holds the inflated bytes and `inflated` their count.
int InflateOnce(const unsigned char* source, int32_t sourceLength, int64_t capacity,
                Block<unsigned char>* block, uLongf* inflated) {
    // Reset frees the previous attempt's block first, so a retry in InflateBuffer never holds two
    // blocks at once.
    block->reset(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(capacity))));
    if (!*block) return Z_MEM_ERROR;
    *inflated = static_cast<uLongf>(capacity);
    const int rc = uncompress(block->get(), inflated, source, static_cast<uLong>(sourceLength));
    // A failed call leaves no partly filled block for the caller to return.
    if (rc != Z_OK) block->reset();
    return rc;
}

}  // namespace

unsigned char* InflateBuffer(int32_t* outLength, const unsigned char* source, int32_t sourceLength,
                             int32_t declaredLength) {
    if (source == nullptr || sourceLength <= 0) return nullptr;
    // Example: a 100-byte stream gives most = 103200; the int32 cap keeps the capacity within
    // outLength's range.
    const int64_t most = std::min<int64_t>(kMaxInflateRatio * sourceLength, std::numeric_limits<int32_t>::max());
    if (declaredLength > most) return nullptr;

    Block<unsigned char> block;
    uLongf inflated = 0;
    // Without a declared length, a 100-byte stream tries 200 bytes, then 300, 400 and so on, until
    // it fits or reaches most.
    int64_t capacity = declaredLength > 0 ? declaredLength : std::min<int64_t>(2 * int64_t{sourceLength}, most);
    for (;;) {
        *outLength = static_cast<int32_t>(capacity);
        const int rc = InflateOnce(source, sourceLength, capacity, &block, &inflated);
        if (rc == Z_OK) break;
        // Only a lack of room earns another attempt, and only while a larger
        // capacity could still be of use.
        if (rc != Z_BUF_ERROR || declaredLength > 0 || capacity >= most) return nullptr;
        capacity = std::min<int64_t>(capacity + sourceLength, most);
    }
    // An empty result is refused, so no zero-byte block is ever returned.
    if (inflated == 0) return nullptr;
    *outLength = static_cast<int32_t>(inflated);
    // If realloc fails, the larger block is still valid and is returned as it is; outLength
    // already holds the used length.
    if (inflated < static_cast<uLongf>(capacity)) {
        void* shrunk = std::realloc(block.get(), inflated);
        if (shrunk != nullptr) {
            // Release comes before reset because reset alone would free the old pointer, which
            // realloc has already taken over.
            block.release();
            block.reset(static_cast<unsigned char*>(shrunk));
        }
    }
    return block.release();
}

dru_cArchive::~dru_cArchive() { Close(); }

void dru_cArchive::Close() {
    entries.RemoveAll();
    reader.Close();
    fileSize = 0;
}

bool dru_cArchive::Open(const char* fileName) {
    // Closing first drops the entries and cached bytes of any earlier file.
    Close();
    if (fileName == nullptr) return false;
    FILE* stream = std::fopen(fileName, "rb");
    if (stream == nullptr) return false;
    reader.Attach(stream, true);
    if (!ReadDirectory()) {
        // Close removes whatever records ReadDirectory had added, so a failed Open keeps nothing
        // half-read.
        Close();
        return false;
    }
    return true;
}

bool dru_cArchive::InFile(int32_t offset, int32_t length) const {
    // The sum is taken in 64 bits, so offset 2147483000 with length 1000 compares as 2147484000
    // and is refused instead of wrapping.
    return offset >= 0 && length >= 0 && int64_t{offset} + length <= fileSize;
}

bool dru_cArchive::ReadDirectory() {
    const int32_t length = reader.GetSize();
    if (length < 0) return false;
    fileSize = length;

    int32_t magic = 0, version = 0, count = 0;
    const bool gotMagic = reader.ReadInt(&magic);
    const bool gotVersion = reader.ReadInt(&version);
    if (!gotMagic || !gotVersion || magic != kMagic || version > kNewestVersion) return false;
    if (!reader.ReadInt(&count)) return false;
    // A count of zero or less opens as an empty archive.
    if (count <= 0) return true;

    // The offset table follows the count; a count the file cannot hold is
    // refused before the table is allocated.
    if (count > (fileSize - kHeaderBytes) / 4) return false;
    Block<int32_t> offsets(static_cast<int32_t*>(std::malloc(sizeof(int32_t) * static_cast<size_t>(count))));
    if (!offsets) return false;
    // All offsets are read before any record, because ReadRecord moves the stream away from the
    // table.
    for (int32_t i = 0; i < count; ++i) {
        if (!reader.ReadInt(&offsets.get()[i])) return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadRecord(offsets.get()[i])) return false;
    }
    return true;
}

bool dru_cArchive::ReadRecord(int32_t recordOffset) {
    std::unique_ptr<dru_cArchiveEntry> entry(new (std::nothrow) dru_cArchiveEntry);
    if (!entry) return false;
    // Only the smallest record is checked before the seek; a longer name is left to ReadString's
    // own reads.
    if (!InFile(recordOffset, static_cast<int32_t>(kMinRecordBytes))) return false;
    if (std::fseek(reader.GetFile(), recordOffset, SEEK_SET) != 0) return false;
    if (!reader.ReadString(&entry->name) || !reader.ReadBool(&entry->compressed) ||
        !reader.ReadInt(&entry->size) || !reader.ReadInt(&entry->packedSize) ||
        !reader.ReadInt(&entry->dataOffset)) {
        return false;
    }
    // Entries are added in directory order, which FindIndex needs to return the first match; the
    // pointer is released only after Add succeeds.
    if (!entries.Add(entry.get(), true)) return false;
    entry.release();
    return true;
}

int32_t dru_cArchive::FindIndex(const char* name) const {
    if (name == nullptr) return -1;
    char query[kMaxQuery + 1];
    size_t n = 0;
    // A longer query is cut at kMaxQuery characters, so only its prefix is searched for.
    for (; n < kMaxQuery && name[n] != '\0'; ++n) {
        const char c = name[n];
        // ASCII only: the stored names are lower case, whatever the locale.
        query[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    query[n] = '\0';
    for (uint32_t i = 0; i < entries.count; ++i) {
        // strstr matches anywhere in a name: "map" finds "maps/town" or "bitmap", whichever is
        // listed first.
        if (std::strstr(entries.items[i]->name.c_str(), query) != nullptr) return static_cast<int32_t>(i);
    }
    return -1;
}

dru_cArchiveEntry* dru_cArchive::GetEntry(int32_t index) const {
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return entries.items[index];
}

dru_cArchiveEntry* dru_cArchive::FindEntry(const char* name) const { return GetEntry(FindIndex(name)); }

FILE* dru_cArchive::SeekToEntry(const char* name) {
    const dru_cArchiveEntry* entry = FindEntry(name);
    FILE* stream = reader.GetFile();
    if (entry == nullptr || stream == nullptr) return nullptr;
    // A negative offset is refused before fseek is tried.
    if (entry->dataOffset < 0 || std::fseek(stream, entry->dataOffset, SEEK_SET) != 0) return nullptr;
    return stream;
}

unsigned char* dru_cArchive::Load(const char* name) {
    dru_cArchiveEntry* entry = FindEntry(name);
    if (entry == nullptr) return nullptr;
    // A cached entry is returned as it is, so repeated loads share one block.
    if (entry->data != nullptr) return entry->data;

    // Bytes the file does not hold are never allocated for: an entry of size
    // 0, or whose bytes run past the end, fails alone.
    const int32_t stored = entry->compressed ? entry->packedSize : entry->size;
    if (entry->size <= 0 || stored <= 0 || !InFile(entry->dataOffset, stored)) return nullptr;
    FILE* stream = SeekToEntry(name);
    if (stream == nullptr) return nullptr;

    Block<unsigned char> bytes(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(stored))));
    if (!bytes) return nullptr;
    // On a short read the block is freed and nothing is cached.
    if (std::fread(bytes.get(), static_cast<size_t>(stored), 1, stream) != 1) return nullptr;
    if (!entry->compressed) {
        entry->data = bytes.release();
        return entry->data;
    }

    int32_t inflated = 0;
    Block<unsigned char> content(InflateBuffer(&inflated, bytes.get(), stored, entry->size));
    // Passing size as the declared length allows one inflate attempt; a stream that inflates to
    // fewer bytes than size is freed here rather than cached.
    if (!content || inflated != entry->size) return nullptr;
    entry->data = content.release();
    return entry->data;
}

void dru_cArchive::Release(const char* name) {
    dru_cArchiveEntry* entry = FindEntry(name);
    if (entry == nullptr || entry->data == nullptr) return;
    // free matches the malloc or realloc that made the cached block; clearing the pointer lets
    // Load read the entry again.
    std::free(entry->data);
    entry->data = nullptr;
}
