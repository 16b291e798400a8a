// Replays each fuzz target's kept crash reproducers and its generated seeds
// through the target's body in every build, so a fixed crash stays fixed
// under the sanitizers and the seeds keep reaching both the accepting and
// the refusing paths of the code under test.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_inputs.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    bool (*run)(const uint8_t* data, size_t size);
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::vector<uint8_t> bytes(fs::file_size(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {};
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, f) != 1) bytes.clear();
    std::fclose(f);
    return bytes;
}

// The regular files in `dir`, none when it does not exist.
std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(dir, error)) {
        if (item.is_regular_file()) files.push_back(item.path());
    }
    return files;
}

// Every reproducer and seed of the target runs through its body (which
// aborts on a broken promise); there must be seeds, and they must include
// inputs the code accepts and inputs it refuses.
void Replay(const Target& target) {
    for (const fs::path& file : FilesIn(fs::path(VELTRANE_FUZZ_REPRODUCERS) / target.name)) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = ReadAll(file);
        target.run(bytes.data(), bytes.size());
    }

    const std::vector<fs::path> seeds = FilesIn(fs::path(VELTRANE_FUZZ_SEEDS) / target.name);
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << VELTRANE_FUZZ_SEEDS << "/" << target.name;
    int accepted = 0, refused = 0;
    for (const fs::path& file : seeds) {
        SCOPED_TRACE(file.string());
        const std::vector<uint8_t> bytes = ReadAll(file);
        ASSERT_FALSE(bytes.empty());
        (target.run(bytes.data(), bytes.size()) ? accepted : refused) += 1;
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

TEST(FuzzReplay, Archive) { Replay({"archive", testsupport::RunArchiveInput}); }

TEST(FuzzReplay, PictureAndCompanion) { Replay({"bmp", testsupport::RunPictureInput}); }

}  // namespace
