/*
 * Exercises dru_cArchive, which opens a packed file, reads its directory of named entries and
 * serves each entry's bytes either as stored or inflated, caching the block until Release or
 * Close. Fixtures come from ArchiveBuilder and are written to a TempFile; EntryLayout reports
 * where each record and its data landed, so a test can check stream positions or aim a fault at a
 * real offset. Look-ups are checked first, then loading, caching and reopening, then broken
 * headers and records, and last InflateBuffer called on its own. Serves is the shared check: a
 * load must succeed and agree with both the directory's size and the expected bytes.
 */
#include "resources/archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "tests/support/archive_builder.h"
#include "tests/support/noise.h"

namespace {

using testsupport::ArchiveBuilder;
using testsupport::BytesOf;
using testsupport::TempFile;
using tools::pack::ArchiveFaults;
using tools::pack::EntryFaults;
using tools::pack::EntryLayout;

using testsupport::Noise;

// Builds a zlib stream of content at level 9 to feed InflateBuffer directly. compressBound gives a
// capacity that compress2 cannot overrun, and compress2 rewrites length to the bytes it actually
// wrote, so the resize trims the spare tail. A failing compress2 is recorded as a test failure,
// but the buffer is still returned.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& content) {
    uLongf length = compressBound(static_cast<uLong>(content.size()));
    std::vector<uint8_t> out(length);
    EXPECT_EQ(compress2(out.data(), &length, content.data(), static_cast<uLong>(content.size()), 9), Z_OK);
    out.resize(length);
    return out;
}

// True when the archive serves exactly `expected` for `name`.
::testing::AssertionResult Serves(dru_cArchive& archive, const char* name, const std::vector<uint8_t>& expected) {
    // Load comes first. A null return fails at once, and FindEntry below goes through the same
    // look-up, so the size it reports belongs to the block just loaded.
    const unsigned char* data = archive.Load(name);
    if (data == nullptr) return ::testing::AssertionFailure() << "\"" << name << "\" did not load";
    const dru_cArchiveEntry* entry = archive.FindEntry(name);
    // The size check runs before memcmp, so an entry that loads but declares another length fails
    // here rather than having memcmp compare a block of the wrong length.
    if (entry == nullptr || entry->size != static_cast<int32_t>(expected.size()))
        return ::testing::AssertionFailure() << "\"" << name << "\" has the wrong size";
    if (std::memcmp(data, expected.data(), expected.size()) != 0)
        return ::testing::AssertionFailure() << "\"" << name << "\" has the wrong content";
    return ::testing::AssertionSuccess();
}

// Name look-ups: directory order decides, queries are lower-cased, stored
// names are not.

struct LookupCase {
    // May be null, which every look-up must answer with -1.
    const char* query;
    // The entry FindIndex must return, or -1 for no match. It is also handed to GetEntry, which
    // must give null for -1.
    int32_t index;
};

// Traced cases: "title.bmp" gives 0 because "ntitle.bmp" is listed first and contains it. "font"
// gives 3, since font_alpha.bmp comes before font.bmp. "Caps.bmp" becomes "caps.bmp", which no
// stored name contains because "Caps.bmp" keeps its capital, while "aps.BMP" becomes "aps.bmp" and
// matches entry 2. The empty query is contained in every name, so it returns the first entry.
TEST(ArchiveLookup, FirstEntryContainingTheLowerCasedQuery) {
    // A stored name exactly kMaxQuery characters long, so a longer query that is cut to that
    // length still matches it.
    const std::string longName(dru_cArchive::kMaxQuery, 'q');
    const TempFile file = ArchiveBuilder()
                              .Stored("ntitle.bmp", BytesOf("N"))
                              .Compressed("title.bmp", BytesOf("T"))
                              .Stored("Caps.bmp", BytesOf("C"))
                              .Stored("font_alpha.bmp", BytesOf("FA"))
                              .Stored("font.bmp", BytesOf("F"))
                              .Stored(longName, BytesOf("L"))
                              .File();
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    ASSERT_EQ(archive.GetEntryCount(), 6);

    const std::string tooLong = longName + "zzz";  // only the first 4096 characters count
    const LookupCase cases[] = {
        {"title.bmp", 0},   {"ntitle.bmp", 0},     {"TITLE.BMP", 0},        {"Title.Bmp", 0},
        {"font.bmp", 4},    {"FONT_ALPHA", 3},     {"font", 3},             {"Caps.bmp", -1},
        {"caps.bmp", -1},   {"aps.BMP", 2},        {"", 0},                 {nullptr, -1},
        {"missing", -1},    {".bmp.", -1},         {tooLong.c_str(), 5},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.query == nullptr ? "(null)" : c.query);
        EXPECT_EQ(archive.FindIndex(c.query), c.index);
        // FindEntry must agree with GetEntry for the same index, which also checks that -1 maps to
        // null.
        EXPECT_EQ(archive.FindEntry(c.query), archive.GetEntry(c.index));
    }
    // Indices outside 0 to count minus 1 give null.
    EXPECT_EQ(archive.GetEntry(-1), nullptr);
    EXPECT_EQ(archive.GetEntry(6), nullptr);

    // Every named call goes through the same look-up.
    EXPECT_TRUE(Serves(archive, "title.bmp", BytesOf("N")));
    // Null even though an entry of exactly this name exists: the query is lower-cased and the
    // stored capital is not.
    EXPECT_EQ(archive.Load("Caps.bmp"), nullptr);
}

// With title.bmp listed first, the substring rule reaches it before ntitle.bmp, and ntitle.bmp is
// contained only in its own name, so each name finds its own entry.
TEST(ArchiveLookup, TitleListedFirstIsFoundByItsOwnName) {
    const TempFile file =
        ArchiveBuilder().Stored("title.bmp", BytesOf("T")).Compressed("ntitle.bmp", BytesOf("N")).File();
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    EXPECT_EQ(archive.FindIndex("title.bmp"), 0);
    EXPECT_EQ(archive.FindIndex("ntitle.bmp"), 1);
    EXPECT_TRUE(Serves(archive, "title.bmp", BytesOf("T")));
    EXPECT_TRUE(Serves(archive, "ntitle.bmp", BytesOf("N")));
}

// Loading, caching and releasing.

TEST(ArchiveLoad, StoredAndCompressedEntriesRoundTrip) {
    const std::vector<std::vector<uint8_t>> contents = {
        {0x42},                              // one byte
        Noise(1000, 1),                      // incompressible: inflates in the first attempt
        std::vector<uint8_t>(1000, 7),       // 100:1 and more
        Noise(70000, 2),                     // larger than stdio's buffer
        std::vector<uint8_t>(1 << 24, 0),    // 16 MiB of zeros: over 1000:1
    };
    // Each content is written twice, once stored and once compressed, so s<i> and z<i> must serve
    // identical bytes while their compressed flags differ.
    ArchiveBuilder builder;
    for (size_t i = 0; i < contents.size(); ++i) {
        builder.Stored("s" + std::to_string(i) + ".bin", contents[i]);
        builder.Compressed("z" + std::to_string(i) + ".bin", contents[i]);
    }
    const TempFile file = builder.File();
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string s = "s" + std::to_string(i) + ".bin";
        const std::string z = "z" + std::to_string(i) + ".bin";
        EXPECT_TRUE(Serves(archive, s.c_str(), contents[i]));
        EXPECT_TRUE(Serves(archive, z.c_str(), contents[i]));
        EXPECT_FALSE(archive.FindEntry(s.c_str())->compressed);
        EXPECT_TRUE(archive.FindEntry(z.c_str())->compressed);
    }
}

TEST(ArchiveLoad, CachesUntilReleasedAndRereadsAfterwards) {
    std::vector<EntryLayout> layout;
    const TempFile file =
        ArchiveBuilder().Stored("a.bmp", BytesOf("first")).Compressed("b.bmp", BytesOf("bbbbbbbbbb")).File(&layout);
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));

    // Kept to show that a later cached load returns this very block.
    unsigned char* first = archive.Load("a.bmp");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(archive.Load("b.bmp"), nullptr);

    // Every read of the file starts with a seek, so the stream's position
    // tells whether a load touched the file. A cached entry does not.
    FILE* stream = archive.SeekToEntry("b.bmp");
    ASSERT_NE(stream, nullptr);
    // A query in another case reaches the same entry and returns the same cached pointer.
    EXPECT_EQ(archive.Load("A.BMP"), first);
    // The stream is still at b.bmp's data, where SeekToEntry left it, so the cached load never
    // sought.
    EXPECT_EQ(std::ftell(stream), static_cast<long>(layout[1].dataOffset));
    EXPECT_EQ(std::memcmp(first, "first", 5), 0);

    // Releasing one entry leaves the other cached; loading again rereads.
    archive.Release("a.bmp");
    // Release clears the entry's data pointer.
    EXPECT_EQ(archive.FindEntry("a.bmp")->data, nullptr);
    EXPECT_NE(archive.FindEntry("b.bmp")->data, nullptr);
    EXPECT_TRUE(Serves(archive, "a.bmp", BytesOf("first")));
    // After the reread the stream sits just past a.bmp's five data bytes, so this load did read
    // the file.
    EXPECT_EQ(std::ftell(stream), static_cast<long>(layout[0].dataOffset + 5));

    // Releasing what is not cached, or what matches nothing, does nothing.
    archive.Release("b.bmp");
    archive.Release("b.bmp");
    archive.Release("nothing");
    archive.Release(nullptr);
    // The first Release freed b.bmp's block. Repeating it, naming nothing or passing null changed
    // nothing, and a.bmp stayed cached.
    EXPECT_EQ(archive.FindEntry("b.bmp")->data, nullptr);
    EXPECT_NE(archive.FindEntry("a.bmp")->data, nullptr);

    // Close frees what is still cached (the leak checker watches) and
    // forgets the directory.
    archive.Close();
    EXPECT_EQ(archive.GetEntryCount(), 0);
    EXPECT_EQ(archive.Load("a.bmp"), nullptr);
    EXPECT_EQ(archive.SeekToEntry("a.bmp"), nullptr);
    // A second Close on an already closed archive must be harmless.
    archive.Close();
}

TEST(ArchiveLoad, SecondOpenReplacesTheFirstArchive) {
    const TempFile one = ArchiveBuilder().Stored("one.bmp", BytesOf("1")).Stored("both.bmp", BytesOf("b1")).File();
    const TempFile two = ArchiveBuilder().Compressed("both.bmp", BytesOf("b2")).File();
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(one.c_str()));
    ASSERT_NE(archive.Load("one.bmp"), nullptr);
    ASSERT_NE(archive.Load("both.bmp"), nullptr);

    // Opening again without Close replaces the directory. one.bmp is gone, and both.bmp, though
    // cached from the first file, is now served from the second file, inflated.
    ASSERT_TRUE(archive.Open(two.c_str()));
    EXPECT_EQ(archive.GetEntryCount(), 1);
    EXPECT_EQ(archive.FindIndex("one.bmp"), -1);
    EXPECT_TRUE(Serves(archive, "both.bmp", BytesOf("b2")));

    // A failed Open leaves the archive closed, not holding the old one.
    EXPECT_FALSE(archive.Open("/nonexistent/data.bin"));
    // The entry count drops to 0 after the failed Open.
    EXPECT_EQ(archive.GetEntryCount(), 0);
    EXPECT_EQ(archive.Load("both.bmp"), nullptr);
}

TEST(ArchiveLoad, SeekToEntryPositionsTheArchiveStream) {
    std::vector<EntryLayout> layout;
    const TempFile file = ArchiveBuilder().Stored("a.bmp", BytesOf("xy")).Stored("b.bmp", BytesOf("zw")).File(&layout);
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    FILE* stream = archive.SeekToEntry("b.bmp");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::ftell(stream), static_cast<long>(layout[1].dataOffset));
    EXPECT_EQ(std::fgetc(stream), 'z');
    EXPECT_EQ(archive.SeekToEntry("c.bmp"), nullptr);
    // Loading seeks by itself, wherever the caller left the stream.
    EXPECT_TRUE(Serves(archive, "a.bmp", BytesOf("xy")));
}

TEST(ArchiveOpen, MissingFileAndEmptyArchives) {
    dru_cArchive archive;
    EXPECT_FALSE(archive.Open("/nonexistent/data.bin"));
    EXPECT_FALSE(archive.Open(nullptr));
    // Whether a folder opens or not, nothing loads afterwards.
    EXPECT_FALSE(archive.Open(::testing::TempDir().c_str()));  // a folder opens but reads nothing
    EXPECT_EQ(archive.Load("title.bmp"), nullptr);
    EXPECT_EQ(archive.FindIndex(""), -1);

    const TempFile empty = ArchiveBuilder().File();
    // An archive with no entries is 12 bytes, the header alone, which is why a file cut to 11
    // bytes is refused below.
    ASSERT_EQ(ArchiveBuilder().Bytes().size(), 12u);
    ASSERT_TRUE(archive.Open(empty.c_str()));
    EXPECT_EQ(archive.GetEntryCount(), 0);
    // In a filled archive the empty query returns 0; with no entries it finds nothing.
    EXPECT_EQ(archive.FindIndex(""), -1);
    EXPECT_EQ(archive.FindIndex("title.bmp"), -1);
    EXPECT_EQ(archive.Load("title.bmp"), nullptr);
}

// Broken archives. Each fixture holds a healthy entry "good.bmp" besides the
// broken one, so a fault of one entry can be seen to fail alone.

enum class Outcome {
    Refused,        // Open fails and the archive is empty
    Empty,          // Open succeeds without entries
    EntryFails,     // Open succeeds; "bad.bmp" fails to load, "good.bmp" loads
    EntryLoads,     // Open succeeds; both load ("bad.bmp" as written)
};

// One fixture: a label for the trace, a builder step that writes it, and the behaviour Open and
// Load must show.
struct BrokenCase {
    const char* what;
    std::function<void(ArchiveBuilder&)> build;
    Outcome outcome;
};

const std::vector<uint8_t> kGood = BytesOf("good bytes");
// 31 bytes long, so declared sizes of 30 and 32 below are one byte short of and one byte past what
// the stream inflates to.
const std::vector<uint8_t> kBad = BytesOf("bad bytes, bad bytes, bad bytes");

// Faults of the header or the file as a whole, with bad.bmp written before good.bmp.
std::function<void(ArchiveBuilder&)> File(ArchiveFaults f) {
    return [f](ArchiveBuilder& b) { b.Stored("bad.bmp", kBad).Stored("good.bmp", kGood).Faults(f); };
}
// The faulted entry is stored and its neighbour compressed; Packed does the reverse, so each fault
// sits beside an entry of the other kind.
std::function<void(ArchiveBuilder&)> Stored(EntryFaults f) {
    return [f](ArchiveBuilder& b) { b.Stored("bad.bmp", kBad, f).Compressed("good.bmp", kGood); };
}
std::function<void(ArchiveBuilder&)> Packed(EntryFaults f) {
    return [f](ArchiveBuilder& b) { b.Compressed("bad.bmp", kBad, f).Stored("good.bmp", kGood); };
}
// Faults with one field set: With(&EntryFaults::size, 0).
template <typename Faults, typename T, typename V>
Faults With(std::optional<T> Faults::*field, V value) {
    // Only the named field is set; every other field keeps its default state.
    Faults f;
    // The cast lets a plain int literal such as 0x3070711F fill an optional of the field's own
    // type.
    f.*field = static_cast<T>(value);
    return f;
}

TEST(ArchiveBroken, FailsCleanly) {
    // Largest int32_t, used for offsets, sizes and counts far beyond the file.
    constexpr int32_t kHuge = 0x7FFFFFFF;
    // Smallest int32_t, the negative value that 2^31 wraps to.
    constexpr int32_t kMin = static_cast<int32_t>(0x80000000u);
    EntryFaults padded;
    padded.namePadding = 4;
    EntryFaults unterminated;
    unterminated.omitTerminator = true;
    EntryFaults corrupt;
    corrupt.corruptStream = true;

    // Counts of 0 or below open empty, while 2^31 - 1 is refused because the file cannot hold that
    // many records. Versions 0 and -1 load, and 2 is refused. For compressed entries the inflated
    // length must equal the declared size exactly: 30 and 32 both fail against kBad's 31 bytes.
    const BrokenCase cases[] = {
        {"bad magic", File(With(&ArchiveFaults::magic, 0x3070711F)), Outcome::Refused},
        {"newer version", File(With(&ArchiveFaults::version, 2)), Outcome::Refused},
        {"version -1", File(With(&ArchiveFaults::version, -1)), Outcome::EntryLoads},
        {"version 0", File(With(&ArchiveFaults::version, 0)), Outcome::EntryLoads},
        {"header of 11 bytes", File(With(&ArchiveFaults::truncateTo, 11)), Outcome::Refused},
        {"header of 6 bytes", File(With(&ArchiveFaults::truncateTo, 6)), Outcome::Refused},
        {"empty file", File(With(&ArchiveFaults::truncateTo, 0)), Outcome::Refused},
        {"count 0", File(With(&ArchiveFaults::count, 0)), Outcome::Empty},
        {"count -5", File(With(&ArchiveFaults::count, -5)), Outcome::Empty},
        {"count 2^31 (negative)", File(With(&ArchiveFaults::count, kMin)), Outcome::Empty},
        {"count 2^31 - 1", File(With(&ArchiveFaults::count, kHuge)), Outcome::Refused},
        {"file cut inside the table", File(With(&ArchiveFaults::truncateTo, 17)), Outcome::Refused},
        {"file cut inside a record", File(With(&ArchiveFaults::truncateTo, 40)), Outcome::Refused},
        {"record offset past the end", Stored(With(&EntryFaults::recordOffset, 100000)), Outcome::Refused},
        {"record offset negative", Stored(With(&EntryFaults::recordOffset, -4)), Outcome::Refused},
        {"record offset huge", Stored(With(&EntryFaults::recordOffset, kHuge)), Outcome::Refused},
        {"name length 0", Stored(With(&EntryFaults::nameLength, 0)), Outcome::Refused},
        {"name length -1", Stored(With(&EntryFaults::nameLength, -1)), Outcome::Refused},
        {"name length huge", Stored(With(&EntryFaults::nameLength, kHuge)), Outcome::Refused},
        {"name length 2^31", Stored(With(&EntryFaults::nameLength, kMin)), Outcome::Refused},
        {"name length past the end", Stored(With(&EntryFaults::nameLength, 4000)), Outcome::Refused},
        {"name field with padding", Stored(padded), Outcome::EntryLoads},
        {"name field without zero", Stored(unterminated), Outcome::EntryLoads},
        {"stored size 0", Stored(With(&EntryFaults::size, 0)), Outcome::EntryFails},
        {"stored size negative", Stored(With(&EntryFaults::size, -1)), Outcome::EntryFails},
        {"stored size past the end", Stored(With(&EntryFaults::size, 100000)), Outcome::EntryFails},
        {"stored size huge", Stored(With(&EntryFaults::size, kHuge)), Outcome::EntryFails},
        {"data offset past the end", Stored(With(&EntryFaults::dataOffset, 100000)), Outcome::EntryFails},
        {"data offset negative", Stored(With(&EntryFaults::dataOffset, -1)), Outcome::EntryFails},
        {"data offset huge", Stored(With(&EntryFaults::dataOffset, kHuge)), Outcome::EntryFails},
        {"compressed flag 2", Packed(With(&EntryFaults::compressedFlag, 2)), Outcome::EntryLoads},
        {"stored bytes read as zlib", Stored(With(&EntryFaults::compressedFlag, 1)), Outcome::EntryFails},
        {"corrupt zlib stream", Packed(corrupt), Outcome::EntryFails},
        {"inflates to one byte more", Packed(With(&EntryFaults::size, 30)), Outcome::EntryFails},
        {"inflates to one byte less", Packed(With(&EntryFaults::size, 32)), Outcome::EntryFails},
        {"compressed size 0", Packed(With(&EntryFaults::size, 0)), Outcome::EntryFails},
        {"compressed size huge", Packed(With(&EntryFaults::size, kHuge)), Outcome::EntryFails},
        {"packed size 0", Packed(With(&EntryFaults::packedSize, 0)), Outcome::EntryFails},
        {"packed size negative", Packed(With(&EntryFaults::packedSize, -7)), Outcome::EntryFails},
        {"packed size past the end", Packed(With(&EntryFaults::packedSize, 100000)), Outcome::EntryFails},
        {"packed size huge", Packed(With(&EntryFaults::packedSize, kHuge)), Outcome::EntryFails},
        {"packed size cuts the stream", Packed(With(&EntryFaults::packedSize, 8)), Outcome::EntryFails},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveBuilder builder;
        c.build(builder);
        const TempFile fixture = builder.File();
        // Asserting a non-empty path keeps a fixture that was never written from passing as a
        // Refused case.
        ASSERT_FALSE(fixture.Path().empty());
        dru_cArchive archive;
        const bool opened = archive.Open(fixture.c_str());
        switch (c.outcome) {
            case Outcome::Refused:
                EXPECT_FALSE(opened);
                EXPECT_EQ(archive.GetEntryCount(), 0);
                // A refused Open must not leave even the healthy entry reachable.
                EXPECT_EQ(archive.Load("good.bmp"), nullptr);
                break;
            case Outcome::Empty:
                EXPECT_TRUE(opened);
                EXPECT_EQ(archive.GetEntryCount(), 0);
                break;
            case Outcome::EntryFails:
                ASSERT_TRUE(opened);
                EXPECT_EQ(archive.Load("bad.bmp"), nullptr);
                // A failed load leaves no block cached for that entry.
                EXPECT_EQ(archive.FindEntry("bad.bmp")->data, nullptr);
                EXPECT_TRUE(Serves(archive, "good.bmp", kGood));
                // A failed load is tried again, and fails again.
                EXPECT_EQ(archive.Load("bad.bmp"), nullptr);
                break;
            case Outcome::EntryLoads:
                ASSERT_TRUE(opened);
                // Padding or a missing terminator in the name field still reads back as exactly
                // bad.bmp.
                EXPECT_EQ(archive.FindEntry("bad.bmp")->name, "bad.bmp");
                EXPECT_TRUE(Serves(archive, "bad.bmp", kBad));
                EXPECT_TRUE(Serves(archive, "good.bmp", kGood));
                break;
        }
    }
}

TEST(ArchiveBroken, SharedRecordGivesTwoIdenticalEntries) {
    // The second table slot points at the first record.
    std::vector<EntryLayout> layout;
    // Built once only to learn the layout, so the first record's offset can be written into the
    // second table slot of an identical archive.
    ArchiveBuilder().Stored("a.bmp", BytesOf("A")).Stored("b.bmp", BytesOf("B")).Bytes(&layout);
    const TempFile file = ArchiveBuilder()
                              .Stored("a.bmp", BytesOf("A"))
                              .Stored("b.bmp", BytesOf("B"), With(&EntryFaults::recordOffset,
                                                                  static_cast<int32_t>(layout[0].recordOffset)))
                              .File();
    dru_cArchive archive;
    ASSERT_TRUE(archive.Open(file.c_str()));
    ASSERT_EQ(archive.GetEntryCount(), 2);
    // Both slots read the same record, so entry 1 takes a.bmp's name and data offset.
    EXPECT_EQ(archive.GetEntry(1)->name, "a.bmp");
    EXPECT_EQ(archive.GetEntry(1)->dataOffset, archive.GetEntry(0)->dataOffset);
    EXPECT_EQ(archive.FindIndex("a.bmp"), 0);
    // The name b.bmp survives in no record, so nothing finds it, and a.bmp resolves to the first
    // of its two entries.
    EXPECT_EQ(archive.FindIndex("b.bmp"), -1);
}

// The inflater on its own, as the archive calls it and without a declared
// length.

TEST(InflateBuffer, GrowsUntilTheStreamFitsAndTrimsTheBlock) {
    const std::vector<std::vector<uint8_t>> contents = {
        Noise(150, 3),                  // fits the first capacity (twice the stream)
        std::vector<uint8_t>(1000, 9),  // needs many more attempts
        std::vector<uint8_t>(1 << 18, 0),  // about 1000 attempts
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(content.size());
        const std::vector<uint8_t> stream = Deflated(content);
        // A declared length of 0 takes the growing path, and the true size is given in the other
        // pass; both must yield the same block and length.
        for (int32_t declared : {0, static_cast<int32_t>(content.size())}) {
            // Starts at -1 so the test can see that InflateBuffer wrote the length.
            int32_t length = -1;
            unsigned char* block =
                InflateBuffer(&length, stream.data(), static_cast<int32_t>(stream.size()), declared);
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(length, static_cast<int32_t>(content.size()));
            EXPECT_EQ(std::memcmp(block, content.data(), content.size()), 0);
            // The block passes to the caller, who releases it with std::free.
            std::free(block);
        }
    }
}

TEST(InflateBuffer, RefusesWhatCannotBeRight) {
    const std::vector<uint8_t> content(1000, 9);
    const std::vector<uint8_t> stream = Deflated(content);
    const int32_t n = static_cast<int32_t>(stream.size());
    int32_t length = 1234;
    EXPECT_EQ(InflateBuffer(&length, nullptr, n), nullptr);
    // Still 1234 after the null-source call, so that refusal writes no length back.
    EXPECT_EQ(length, 1234);
    // A source length of zero or below is refused before any inflating.
    EXPECT_EQ(InflateBuffer(&length, stream.data(), 0), nullptr);
    EXPECT_EQ(InflateBuffer(&length, stream.data(), -1), nullptr);

    // Declared one byte short: the stream does not fit, nothing is returned.
    EXPECT_EQ(InflateBuffer(&length, stream.data(), n, 999), nullptr);
    // Declared one byte long: the block comes back with its true length.
    unsigned char* block = InflateBuffer(&length, stream.data(), n, 1001);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 1000);
    std::free(block);
    // More than any stream of that length can hold: refused outright.
    EXPECT_EQ(InflateBuffer(&length, stream.data(), n, 0x7FFFFFFF), nullptr);

    // A stream cut short and one that inflates to nothing.
    EXPECT_EQ(InflateBuffer(&length, stream.data(), n - 5), nullptr);
    // An empty content still makes a valid zlib stream, yet InflateBuffer returns null for it
    // rather than an empty block.
    const std::vector<uint8_t> nothing = Deflated({});
    EXPECT_EQ(InflateBuffer(&length, nothing.data(), static_cast<int32_t>(nothing.size())), nullptr);
    // Random bytes that are not a zlib stream, which must be refused.
    std::vector<uint8_t> garbage = Noise(64, 4);
    EXPECT_EQ(InflateBuffer(&length, garbage.data(), 64), nullptr);
}

}  // namespace
