// Replays the fuzz corpus through the fuzz target's body in the ordinary
// (and the sanitizer) builds, and checks that each seed does what its name
// says, so the corpus keeps covering valid and broken archives.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "tests/fuzz/archive_fuzz_body.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readAll(const fs::path& path) {
    std::vector<uint8_t> bytes(fs::file_size(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {};
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, f) != 1) bytes.clear();
    std::fclose(f);
    return bytes;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(FuzzCorpus, EverySeedReplaysAndBehavesAsNamed) {
    int valid = 0, refused = 0, entry = 0;
    for (const auto& item : fs::directory_iterator(VELTRANE_FUZZ_CORPUS)) {
        const std::string name = item.path().filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readAll(item.path());
        testsupport::RunArchiveInput(bytes.data(), bytes.size());

        dru_cArchive archive;
        const bool opened = archive.Open(item.path().c_str());
        if (startsWith(name, "valid_")) {
            ++valid;
            ASSERT_TRUE(opened);
            for (int32_t i = 0; i < archive.GetEntryCount(); ++i) {
                EXPECT_NE(archive.Load(archive.GetEntry(i)->name.c_str()), nullptr);
            }
        } else if (startsWith(name, "refused_")) {
            ++refused;
            EXPECT_FALSE(opened);
        } else if (startsWith(name, "entry_")) {
            ++entry;
            ASSERT_TRUE(opened);
            EXPECT_EQ(archive.Load("bad"), nullptr);
            EXPECT_NE(archive.Load("good"), nullptr);
        }
    }
    EXPECT_GT(valid, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(entry, 0);
}

}  // namespace
