/*
 * Tests the archive packer at two levels. The ArchiveWriter class is run in process to check its
 * exact byte layout, the order of its entries, its choice between stored and compressed data, and
 * the helper that finds a name hidden by an earlier one. The pack command is run through the shell
 * as the build runs it. Those command tests write their inputs into a temporary folder for each
 * test, capture the command's output to a file, and read the archive back through dru_cArchive, so
 * every packed file is checked by the reader rather than by the writer.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "resources/archive.h"
#include "tools/pack/archive_writer.h"

namespace {

namespace fs = std::filesystem;
using tools::pack::ArchiveWriter;
using tools::pack::EntryLayout;
using tools::pack::Storage;

TEST(ArchiveWriter, WritesTheDocumentedLayout) {
    // One stored entry "halo.bmp" of four bytes: 49 bytes in all.
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("halo.bmp", std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Build(&bytes));
    // Four 32-bit fields come first, so the record starts at 16. The record holds the name length,
    // the name with its terminating zero (9 bytes for 8 letters), and four 32-bit fields, ending
    // at 16 + 4 + 9 + 16 = 45, where the data starts.
    const std::vector<uint8_t> expected = {
        0x1E, 0x71, 0x70, 0x30,  // magic
        0x01, 0x00, 0x00, 0x00,  // version 1
        0x01, 0x00, 0x00, 0x00,  // one entry
        0x10, 0x00, 0x00, 0x00,  // its record at 16
        0x09, 0x00, 0x00, 0x00,  // name length 9
        'h',  'a',  'l',  'o',  '.', 'b', 'm', 'p', 0x00,
        0x00, 0x00, 0x00, 0x00,  // stored
        0x04, 0x00, 0x00, 0x00,  // size 4
        0x00, 0x00, 0x00, 0x00,  // packed size unused
        0x2D, 0x00, 0x00, 0x00,  // data at 45
        0xDE, 0xAD, 0xBE, 0xEF,
    };
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveWriter, KeepsOrderAndChoosesStorage) {
    const std::vector<uint8_t> zeros(4096, 0);
    std::vector<uint8_t> noise(4096);
    // The fixed seed gives the same noise on every run; random bytes do not shrink, so Smallest
    // has to fall back to storing them.
    std::mt19937 rng(5);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());

    ArchiveWriter writer;
    ASSERT_TRUE(writer.Add("c.bin", zeros, Storage::Compressed));
    ASSERT_TRUE(writer.Add("b.bin", zeros, Storage::Smallest));
    ASSERT_TRUE(writer.Add("a.bin", noise, Storage::Smallest));  // would grow: stored
    ASSERT_TRUE(writer.Add("d.bin", noise, Storage::Stored));
    // An empty name and a name with an embedded zero byte are both refused and are not counted, so
    // four entries remain.
    EXPECT_FALSE(writer.Add("", zeros));
    EXPECT_FALSE(writer.Add(std::string("x\0y", 3), zeros));
    EXPECT_EQ(writer.EntryCount(), 4u);

    std::vector<EntryLayout> layout;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Build(&bytes, &layout));
    // Entries stay in the order they were added (c, b, a, d), not sorted by name. The two
    // zero-filled ones end up compressed, one by request and one through Smallest, and the two
    // noise entries are stored.
    const bool compressed[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout[i].compressed, compressed[i]);
        if (i > 0) {
            EXPECT_GT(layout[i].recordOffset, layout[i - 1].recordOffset);
            EXPECT_GT(layout[i].dataOffset, layout[i - 1].dataOffset);
        }
    }
    // 4096 zero bytes compress to well under 100, the stored noise keeps its full size, and the
    // last entry's data ends the file.
    EXPECT_LT(layout[1].storedBytes, 100u);
    EXPECT_EQ(layout[2].storedBytes, noise.size());
    EXPECT_EQ(layout[3].dataOffset + layout[3].storedBytes, bytes.size());
}

// One expectation for FindHiddenEntry: hidden is the index of the later name that an earlier one
// hides, and hiddenBy is that earlier index; both are -1 when no name is hidden.
struct HiddenCase {
    std::vector<std::string> names;
    int hidden;
    int hiddenBy;
};

TEST(ArchiveWriter, FindsEntriesAnEarlierNameHides) {
    // A later name is hidden when it appears inside an earlier name (title.bmp inside ntitle.bmp,
    // font.bmp inside xfont.bmpx) or repeats it. The same names in the other order, such as
    // title.bmp before ntitle.bmp, pass, and an empty list finds nothing.
    const HiddenCase cases[] = {
        {{"title.bmp", "ntitle.bmp", "title_alpha.bmp", "ntitle_alpha.bmp"}, -1, -1},
        {{"ntitle.bmp", "title.bmp"}, 1, 0},
        {{"a.bmp", "font_alpha.bmp", "font.bmp"}, -1, -1},
        {{"font.bmp", "b.bmp", "font.bmp"}, 2, 0},
        {{"xfont.bmpx", "font.bmp"}, 1, 0},
        {{}, -1, -1},
    };
    for (const HiddenCase& c : cases) {
        int by = -1;
        EXPECT_EQ(tools::pack::FindHiddenEntry(c.names, &by), c.hidden);
        EXPECT_EQ(by, c.hiddenBy);
    }
}

// The packer command, run as the build runs it.

class PackCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests apart; removing
        // the folder first clears anything an interrupted earlier run left behind.
        dir_ = fs::temp_directory_path() /
               ("veltrane_pack_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "in");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir_ / "in" / name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // An empty path comes back when the file cannot be created. With no bytes nothing is
        // written, which leaves a zero-length file for the empty-file refusal.
        if (f == nullptr) return {};
        if (!bytes.empty()) std::fwrite(bytes.data(), bytes.size(), 1, f);
        std::fclose(f);
        return path.string();
    }

    // Runs pack with the given arguments; returns its exit code.
    int Pack(const std::string& args) {
        // VELTRANE_PACK_COMMAND comes from the build; both output streams go to out.txt so that
        // Output() can search the packer's messages.
        const std::string command = std::string(VELTRANE_PACK_COMMAND) + " " + args + " >" +
                                    (dir_ / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        // A command ended by a signal has no exit status and reports -1, which the tests' checks
        // still treat as a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Output() const {
        std::string text;
        FILE* f = std::fopen((dir_ / "out.txt").c_str(), "rb");
        if (f == nullptr) return text;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        return text;
    }

    fs::path dir_;
};

TEST_F(PackCommand, RoundTripsAFolderByteForByte) {
    std::mt19937 rng(11);
    struct File {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<File> files;
    for (const char* name : {"title.bmp", "ntitle.bmp", "title_alpha.bmp", "ntitle_alpha.bmp", "veltrane.oxm",
                             "one.bin", "zeros.bin"}) {
        // one.bin is a single byte; the other files take 1000 to 100999 bytes drawn from the
        // seeded generator.
        const size_t n = std::string(name) == "one.bin" ? 1 : 1000 + rng() % 100000;
        std::vector<uint8_t> bytes(n);
        // zeros.bin and the alpha pictures are all zeros and compress well; the other files are
        // random bytes.
        const bool smooth = std::string(name) == "zeros.bin" || std::string(name).find("alpha") != std::string::npos;
        for (auto& b : bytes) b = smooth ? 0 : static_cast<uint8_t>(rng());
        files.push_back({name, bytes});
    }
    // The same inputs are packed with no switch, with --store and with --compress; Put rewrites
    // them on each pass.
    for (const char* mode : {"", "--store", "--compress"}) {
        SCOPED_TRACE(mode);
        std::string args = std::string(mode) + " " + (dir_ / "data.bin").string();
        for (const File& f : files) args += " " + Put(f.name, f.bytes);
        ASSERT_EQ(Pack(args), 0) << Output();
        // One report line per entry, then the total.
        EXPECT_NE(Output().find("veltrane.oxm"), std::string::npos);

        dru_cArchive archive;
        ASSERT_TRUE(archive.Open((dir_ / "data.bin").c_str()));
        ASSERT_EQ(archive.GetEntryCount(), static_cast<int32_t>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].name);
            // The reader numbers the entries in command-line order, the order the writer keeps.
            EXPECT_EQ(archive.FindIndex(files[i].name.c_str()), static_cast<int32_t>(i));
            const unsigned char* data = archive.Load(files[i].name.c_str());
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(archive.FindEntry(files[i].name.c_str())->size, static_cast<int32_t>(files[i].bytes.size()));
            EXPECT_EQ(std::memcmp(data, files[i].bytes.data(), files[i].bytes.size()), 0);
        }
        // zeros.bin is compressed both by the default choice and by --compress; only --store keeps
        // it stored.
        EXPECT_EQ(archive.FindEntry("zeros.bin")->compressed, std::string(mode) != "--store");
    }
}

TEST_F(PackCommand, RefusesWhatTheArchiveCouldNotServe) {
    const std::string out = (dir_ / "data.bin").string();
    const std::string good = Put("good.bmp", {1, 2, 3});
    struct Case {
        const char* what;
        std::string args;
        const char* message;
    };
    // Every case shares the same output path; the folder named in the unwritable case does not
    // exist.
    const Case cases[] = {
        {"capital letter", out + " " + good + " " + Put("Title.bmp", {1}), "lower case"},
        {"empty file", out + " " + Put("empty.bmp", {}), "empty"},
        {"hidden by an earlier name", out + " " + Put("ntitle.bmp", {1}) + " " + Put("title.bmp", {2}),
         "\"title.bmp\" would always be answered by the earlier \"ntitle.bmp\""},
        {"missing input", out + " " + (dir_ / "in" / "none.bmp").string(), "cannot read"},
        {"unwritable output", (dir_ / "no" / "data.bin").string() + " " + good, "cannot write"},
        {"no inputs", out, "usage"},
        {"unknown switch", "--fast " + out + " " + good, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(Pack(c.args), 0);
        EXPECT_NE(Output().find(c.message), std::string::npos) << Output();
        // A refused run must leave no archive behind, not even a partial one.
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
