// The archive's directory: the names the demo requests, found by the
// demo's own substring look-up, and a file the generator reproduces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "tests/support/read_file.h"
#include "tests/unit/tools/datagen/data_file.h"
#include "tools/datagen/pack.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/song.h"

namespace testsupport {
namespace {

std::vector<std::string> RequestedNames() {
    std::vector<std::string> names;
    for (const Request& r : SceneRequests()) {
        names.push_back(r.picture);
        if (*r.companion) names.push_back(r.companion);
    }
    names.push_back("veltrane.oxm");
    return names;
}


TEST(DataArchive, HoldsExactlyTheRequestedNamesInLowerCase) {
    dru_cArchive* a = Archive();
    ASSERT_NE(a, nullptr) << VELTRANE_DATA_FILE;
    std::set<std::string> stored;
    for (int32_t i = 0; i < a->GetEntryCount(); ++i) {
        const std::string name = a->GetEntry(i)->name;
        EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
            << name;
        stored.insert(name);
    }
    const std::vector<std::string> wanted = RequestedNames();
    EXPECT_EQ(a->GetEntryCount(), 37);
    EXPECT_EQ(stored, std::set<std::string>(wanted.begin(), wanted.end()));
}

// The look-up answers with the first entry whose name contains the request,
// so "title.bmp" must not be answered by "ntitle.bmp".
TEST(DataArchive, EveryRequestResolvesToItsOwnEntry) {
    dru_cArchive* a = Archive();
    ASSERT_NE(a, nullptr);
    for (const std::string& name : RequestedNames()) {
        const int32_t index = a->FindIndex(name.c_str());
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(a->GetEntry(index)->name, name);
    }
}

TEST(DataArchive, HoldsBothStoredAndCompressedEntries) {
    dru_cArchive* a = Archive();
    ASSERT_NE(a, nullptr);
    int stored = 0, compressed = 0;
    for (int32_t i = 0; i < a->GetEntryCount(); ++i) (a->GetEntry(i)->compressed ? compressed : stored)++;
    EXPECT_GT(stored, 0);
    EXPECT_GT(compressed, 0);
}

// The build ran the generator in its own process; running it again here
// must give the same bytes, so nothing depends on time or chance.
TEST(DataArchive, GeneratorReproducesTheBuiltFileByteForByte) {
    const std::vector<uint8_t> built = ReadFile(VELTRANE_DATA_FILE);
    ASSERT_FALSE(built.empty());
    using namespace tools::datagen;
    const std::vector<uint8_t> again = PackData(MakeAllPictures(VELTRANE_FONT_DIR), WriteSongXm(ComposeSong()));
    ASSERT_EQ(again.size(), built.size());
    EXPECT_TRUE(again == built);
}

TEST(DataArchive, GeneratorRefusesWhatItCannotMake) {
    using namespace tools::datagen;
    EXPECT_TRUE(MakeAllPictures("/nonexistent-font-folder").empty());
    // A picture short: no data file rather than one the scenes find holes in.
    std::vector<Picture> one = {Picture{"fond01.bmp", 2, 2, std::vector<uint8_t>(12, 0)}};
    EXPECT_TRUE(PackData(one, {1, 2, 3}).empty());
}

}  // namespace
}  // namespace testsupport
