#pragma once
// dru_cArchiveEntry: one directory record of the data archive, and the
// entry's cached content once it has been loaded.

#include <cstdint>
#include <string>

class dru_cArchiveEntry {
public:
    dru_cArchiveEntry() = default;
    dru_cArchiveEntry(const dru_cArchiveEntry&) = delete;
    dru_cArchiveEntry& operator=(const dru_cArchiveEntry&) = delete;
    // Frees the cached content; the name goes with the object.
    ~dru_cArchiveEntry();

    std::string name;         // as stored: never lower-cased
    bool compressed = false;  // the bytes at dataOffset are a zlib stream
    int32_t size = 0;         // content bytes (after inflation); callers read it
    int32_t packedSize = 0;   // zlib stream bytes; unused for a stored entry
    int32_t dataOffset = 0;   // absolute file position of the entry's bytes
    // The cached content from malloc, owned by the entry; null until loaded
    // and again after release.
    unsigned char* data = nullptr;
};
