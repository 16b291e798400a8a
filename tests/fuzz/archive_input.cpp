#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "resources/archive.h"
#include "tests/fuzz/fuzz_inputs.h"

namespace testsupport {

namespace {

// The archive opens files by name; an in-memory file reached through /proc
// keeps each input off the disk.
const char* InputPath() {
    static char path[64];
    static int fd = -1;
    if (fd < 0) {
        fd = memfd_create("archive_input", 0);
        if (fd < 0) std::abort();
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    }
    if (ftruncate(fd, 0) != 0) std::abort();
    return path;
}

bool WriteInput(const char* path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path, "r+b");
    if (f == nullptr) return false;
    const bool ok = size == 0 || std::fwrite(data, size, 1, f) == 1;
    return std::fclose(f) == 0 && ok;
}

// Keeps the sums of the bytes read, so the reads cannot be optimised away.
volatile unsigned gSink;

}  // namespace

bool RunArchiveInput(const uint8_t* data, size_t size) {
    const char* path = InputPath();
    if (!WriteInput(path, data, size)) std::abort();

    dru_cArchive archive;
    if (!archive.Open(path)) {
        if (archive.GetEntryCount() != 0) std::abort();
        return false;
    }
    const int32_t count = archive.GetEntryCount();
    unsigned sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const dru_cArchiveEntry* entry = archive.GetEntry(i);
        const unsigned char* bytes = archive.Load(entry->name.c_str());
        if (bytes == nullptr) continue;
        // The name may find an earlier entry; the block is that one's.
        const dru_cArchiveEntry* found = archive.FindEntry(entry->name.c_str());
        if (found->data != bytes || found->size <= 0) std::abort();
        for (int32_t k = 0; k < found->size; ++k) sum += bytes[k];
        if (archive.Load(entry->name.c_str()) != bytes) std::abort();
        if (i % 2 == 0) archive.Release(entry->name.c_str());
    }
    archive.Close();
    gSink = sum;
    return true;
}

}  // namespace testsupport
