/*
 * Writes test archives into temporary files. TempFile makes a unique file in TMPDIR (or /tmp) and
 * keeps its path only if every byte was written; its destructor removes the file. ArchiveBuilder's
 * shorthands pass each entry, with its storage kind and faults, to the writer. Bytes and File
 * build the whole archive when called, so all entries must be added first.
 */
#include "tests/support/archive_builder.h"

#include <cstdlib>
#include <unistd.h>

namespace testsupport {

TempFile::TempFile(const std::vector<uint8_t>& bytes) {
    const char* dir = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkstemp replaces the six X's in place, which is why it gets
    // the string's writable buffer.
    std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/veltrane_XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    size_t done = 0;
    // A write may take fewer bytes than asked, so the loop resumes at `done`. An error or a
    // zero-byte write leaves `done` short, and the file is then unlinked so that Path() stays
    // empty.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    if (done == bytes.size()) {
        path_ = pattern;
    } else {
        unlink(pattern.c_str());
    }
}

TempFile::~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
}

ArchiveBuilder& ArchiveBuilder::Stored(const std::string& name, const std::vector<uint8_t>& bytes,
                                       const tools::pack::EntryFaults& faults) {
    Add(name, bytes, tools::pack::Storage::Stored, faults);
    return *this;
}

ArchiveBuilder& ArchiveBuilder::Compressed(const std::string& name, const std::vector<uint8_t>& bytes,
                                           const tools::pack::EntryFaults& faults) {
    Add(name, bytes, tools::pack::Storage::Compressed, faults);
    return *this;
}

ArchiveBuilder& ArchiveBuilder::Faults(const tools::pack::ArchiveFaults& faults) {
    SetFaults(faults);
    return *this;
}

std::vector<uint8_t> ArchiveBuilder::Bytes(std::vector<tools::pack::EntryLayout>* layout) const {
    std::vector<uint8_t> bytes;
    Build(&bytes, layout);
    return bytes;
}

TempFile ArchiveBuilder::File(std::vector<tools::pack::EntryLayout>* layout) const {
    return TempFile(Bytes(layout));
}

std::vector<uint8_t> BytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace testsupport
