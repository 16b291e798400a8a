#pragma once
// dru_cArchive: the packed data file "Data.bin". Open reads the header and
// every directory record and keeps the file open; Load reads one entry's
// bytes on demand, inflates them when the entry is compressed, and caches
// them in the entry until Release, Close, the next Open or destruction.
//
// Every operation that takes a name looks it up again: the first entry in
// directory order whose stored name contains the lower-cased query.

#include <cstdint>
#include <cstdio>

#include "kernel/ptr_array.h"
#include "resources/archive_entry.h"
#include "resources/file.h"

class dru_cArchive {
public:
    static constexpr int32_t kMagic = 0x3070711E;
    static constexpr int32_t kNewestVersion = 1;
    // Queries are matched by their first this many characters.
    static constexpr size_t kMaxQuery = 4096;

    dru_cArchive() = default;
    dru_cArchive(const dru_cArchive&) = delete;
    dru_cArchive& operator=(const dru_cArchive&) = delete;
    virtual ~dru_cArchive();

    // Closes what was open, then opens the file and reads its directory.
    // False leaves the archive closed and empty.
    bool Open(const char* fileName);
    // Frees every entry and its cached bytes, then closes the file.
    void Close();

    // -1 when no entry matches or the query is null.
    int32_t FindIndex(const char* name) const;
    // Null when no entry matches; callers read the entry's `size` here.
    dru_cArchiveEntry* FindEntry(const char* name) const;
    dru_cArchiveEntry* GetEntry(int32_t index) const;
    int32_t GetEntryCount() const { return static_cast<int32_t>(entries.count); }

    // The archive's own stream positioned at the entry's bytes, or null. The
    // caller reads from it and never closes it.
    FILE* SeekToEntry(const char* name);
    // The entry's content (GetEntry(...)->size bytes), cached and owned by
    // the archive; null on any failure. A failed load caches nothing.
    unsigned char* Load(const char* name);
    // Frees the entry's cached bytes; nothing when none match or are cached.
    void Release(const char* name);

private:
    bool ReadDirectory();
    bool ReadRecord(int32_t recordOffset);
    // True when [offset, offset + length) lies inside the file.
    bool InFile(int32_t offset, int32_t length) const;

    dru_cFile reader;
    dru_cPtrArray<dru_cArchiveEntry> entries;
    // The open file's length, taken once by Open: every offset and length
    // read from the file is checked against it before it is used.
    int32_t fileSize = 0;
};

// No valid zlib stream inflates to more than this many times its own length
// (deflate's best case is 1032:1 before the stream's header and trailer).
inline constexpr int64_t kMaxInflateRatio = 1032;

// Inflates the zlib stream at `source` (`sourceLength` bytes) into a new
// malloc block that fits exactly, and writes its length to `outLength`.
// Null when the stream is damaged, inflates to nothing or memory runs out.
//
// Without a declared length (0 or less) the capacity starts at twice the stream's length
// and grows by the stream's length after each attempt that ran out of room,
// up to the most any stream of that length can inflate to. With a declared
// length (an entry's `size`) only a stream that inflates to exactly that
// many bytes can be used, so one attempt at that capacity decides: a longer
// stream gives null, a shorter one its block, which the caller refuses.
unsigned char* InflateBuffer(int32_t* outLength, const unsigned char* source, int32_t sourceLength,
                             int32_t declaredLength = 0);
