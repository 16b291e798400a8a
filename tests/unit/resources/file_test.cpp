/*
 * Tests dru_cFile reading little-endian 32-bit integers, booleans and length-prefixed strings from
 * a stdio stream, along with its size and whole-file reads and whether it closes the stream it
 * holds. Each test builds the byte image with Le32, Cat and Text, writes it to a temporary file
 * through StreamOf and attaches that stream. Checking the stream position with ftell afterwards
 * shows how many bytes a read consumed, including when the read fails. Attaching with true hands
 * the stream to the reader, and the last test shows that such a stream is closed by Close while a
 * borrowed one is not.
 */
#include "resources/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A real temporary file (as the archive reads) holding `bytes`, positioned
// at its start.
FILE* StreamOf(const std::vector<uint8_t>& bytes) {
    // std::tmpfile can fail, in which case null is returned and the tests attach null. Nothing is
    // written for empty input, and rewind puts reads back at offset 0.
    FILE* f = std::tmpfile();
    if (f == nullptr) return nullptr;
    if (!bytes.empty()) std::fwrite(bytes.data(), bytes.size(), 1, f);
    std::rewind(f);
    return f;
}

// Casting to unsigned first gives two's complement bytes, low first: -2 becomes FE FF FF FF.
std::vector<uint8_t> Le32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// a is taken by value, so the caller's vector is untouched and the result is built in the copy.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct StringCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
    std::string expected;  // the string afterwards ("unchanged" on failure)
    long positionAfter;    // -1: not checked
};

TEST(FileReader, ReadStringTable) {
    const std::vector<uint8_t> halo = Text("halo.bmp");
    // A string is a 4-byte length followed by that many bytes, all consumed even when a zero ends
    // the text: length 12 leaves the position at 4 + 12 = 16, and "ab\0cd\0" yields "ab" at 10.
    // Length 0 fails after consuming only the length, at 4; length 9 fails because just 8 bytes
    // follow; {5, 0} cannot even hold the length.
    const StringCase cases[] = {
        {"zero padded field", Cat(Cat(Le32(12), halo), {0, 0, 0, 0}), true, "halo.bmp", 16},
        {"field without a zero", Cat(Le32(8), halo), true, "halo.bmp", 12},
        {"first byte zero", Cat(Le32(4), {0, 'a', 'b', 'c'}), true, "", 8},
        {"text stops at first zero", Cat(Le32(6), {'a', 'b', 0, 'c', 'd', 0}), true, "ab", 10},
        {"length zero", Cat(Le32(0), halo), false, "unchanged", 4},
        {"length negative", Cat(Le32(-1), halo), false, "unchanged", -1},
        {"length past the end", Cat(Le32(9), halo), false, "unchanged", -1},
        {"length huge", Cat(Le32(0x7FFFFFFF), halo), false, "unchanged", -1},
        {"length cut short", {5, 0}, false, "unchanged", -1},
        {"empty stream", {}, false, "unchanged", -1},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.what);
        dru_cFile reader;
        // true passes ownership of the stream to the reader.
        reader.Attach(StreamOf(c.bytes), true);
        std::string s = "unchanged";
        EXPECT_EQ(reader.ReadString(&s), c.ok);
        EXPECT_EQ(s, c.expected);
        if (c.positionAfter >= 0) {
            EXPECT_EQ(std::ftell(reader.GetFile()), c.positionAfter);
        }
    }
}

TEST(FileReader, ReadsIntegersAndBooleansLittleEndian) {
    dru_cFile reader;
    // 0x12345678 stored low byte first, then -2, 2 and 0, then three trailing bytes too short for
    // a 4-byte value.
    reader.Attach(StreamOf(Cat(Cat(Cat(Cat({0x78, 0x56, 0x34, 0x12}, Le32(-2)), Le32(2)), Le32(0)), {1, 2, 3})),
                  true);
    int32_t value = 0;
    ASSERT_TRUE(reader.ReadInt(&value));
    EXPECT_EQ(value, 0x12345678);
    ASSERT_TRUE(reader.ReadInt(&value));
    EXPECT_EQ(value, -2);

    bool flag = false;
    ASSERT_TRUE(reader.ReadBool(&flag));
    // Any nonzero stored value reads as true.
    EXPECT_TRUE(flag);  // stored as 2
    ASSERT_TRUE(reader.ReadBool(&flag));
    EXPECT_FALSE(flag);

    // Three bytes left: both reads fail and the bool keeps its value.
    const long before = std::ftell(reader.GetFile());
    flag = true;
    EXPECT_FALSE(reader.ReadBool(&flag));
    EXPECT_TRUE(flag);
    // The failed ReadBool may have moved the position, so it is put back to give ReadInt the same
    // three bytes.
    std::fseek(reader.GetFile(), before, SEEK_SET);
    EXPECT_FALSE(reader.ReadInt(&value));
}

TEST(FileReader, GetSizeAndReadAll) {
    std::vector<uint8_t> ten = Text("0123456789");
    dru_cFile reader;
    reader.Attach(StreamOf(ten), true);
    std::fseek(reader.GetFile(), 3, SEEK_SET);
    // GetSize restores the position it found, 3 here.
    EXPECT_EQ(reader.GetSize(), 10);
    EXPECT_EQ(std::ftell(reader.GetFile()), 3);

    // Read from the middle: still the whole file, position left at the end.
    unsigned char* all = reader.ReadAll();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::memcmp(all, ten.data(), ten.size()), 0);
    EXPECT_EQ(std::ftell(reader.GetFile()), 10);
    std::free(all);

    dru_cFile empty;
    empty.Attach(StreamOf({}), true);
    EXPECT_EQ(empty.GetSize(), 0);
    // A zero-length file yields null rather than an empty block.
    EXPECT_EQ(empty.ReadAll(), nullptr);
}

TEST(FileReader, WithoutStreamEverythingFails) {
    dru_cFile reader;
    int32_t i = 7;
    bool b = true;
    std::string s = "kept";
    EXPECT_EQ(reader.GetFile(), nullptr);
    // With no stream, GetSize reports -1, and failed reads leave their outputs as they were.
    EXPECT_EQ(reader.GetSize(), -1);
    EXPECT_EQ(reader.ReadAll(), nullptr);
    EXPECT_FALSE(reader.ReadInt(&i));
    EXPECT_FALSE(reader.ReadBool(&b));
    EXPECT_FALSE(reader.ReadString(&s));
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "kept");
    reader.Close();  // nothing to close
}

TEST(FileReader, OwnedStreamIsClosedBorrowedStreamIsLeftOpen) {
    FILE* borrowed = StreamOf(Cat(Le32(1), Le32(2)));
    ASSERT_NE(borrowed, nullptr);
    {
        dru_cFile reader;
        // false: the reader borrows the stream, so Close neither closes nor detaches it and reads
        // go on.
        reader.Attach(borrowed, false);
        reader.Close();
        ASSERT_EQ(reader.GetFile(), borrowed);
        int32_t v = 0;
        ASSERT_TRUE(reader.ReadInt(&v));
        EXPECT_EQ(v, 1);

        // Attaching an owned stream replaces the borrowed one without
        // closing it; closing then drops the owned one.
        reader.Attach(StreamOf(Le32(9)), true);
        EXPECT_NE(reader.GetFile(), borrowed);
        reader.Close();
        EXPECT_EQ(reader.GetFile(), nullptr);
    }
    // Still open after the reader went away: reading it works.
    int32_t next = 0;
    // The reader consumed the first value, so the shared position yields the second, 2.
    ASSERT_EQ(std::fread(&next, 4, 1, borrowed), 1u);
    EXPECT_EQ(next, 2);
    std::fclose(borrowed);
}

}  // namespace
