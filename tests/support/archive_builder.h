#pragma once
// Archive fixtures for tests: the archive writer plus a temporary file that
// is removed when the fixture goes away, since the archive opens files by
// name.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack/archive_writer.h"

namespace testsupport {

// A file in the temporary folder holding the given bytes; removed on
// destruction. `Path()` is empty when the file could not be written.
class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& Path() const { return path_; }
    const char* c_str() const { return path_.c_str(); }

private:
    std::string path_;
};

// An ArchiveWriter with shorthands, whose result lands in a TempFile.
class ArchiveBuilder : public tools::pack::ArchiveWriter {
public:
    ArchiveBuilder& Stored(const std::string& name, const std::vector<uint8_t>& bytes,
                           const tools::pack::EntryFaults& faults = {});
    ArchiveBuilder& Compressed(const std::string& name, const std::vector<uint8_t>& bytes,
                               const tools::pack::EntryFaults& faults = {});
    ArchiveBuilder& Faults(const tools::pack::ArchiveFaults& faults);

    // The archive's bytes (empty when the writer refused the entries).
    std::vector<uint8_t> Bytes(std::vector<tools::pack::EntryLayout>* layout = nullptr) const;
    TempFile File(std::vector<tools::pack::EntryLayout>* layout = nullptr) const;
};

// Bytes of a text, for short fixture contents.
std::vector<uint8_t> BytesOf(const std::string& text);

}  // namespace testsupport
