/*
 * Tests the XM module writer against the byte offsets of the format: the header's tempo, order and
 * count fields, the packing of pattern cells, the mapping of tracker effect letters to codes,
 * delta-encoded sample data, and the errors returned for modules the format cannot hold. Each test
 * starts from one small two-channel module and reads fields back with little-endian helpers at
 * fixed offsets.
 */
#include "tools/xm/xm_writer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tools::xm;

namespace {

// The header-size field at 60 holds 276 and counts from offset 60 itself, so the first pattern
// header starts at 336.
constexpr size_t kPatternsAt = 60 + 276;  // file header + header block

// Little-endian reads; U32At joins two 16-bit reads, low half first.
uint32_t U16At(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) { return U16At(b, at) | (U16At(b, at + 2) << 16); }

// One pattern of four rows and two channels, named twice in the order list. Restart 1 is the last
// valid order index, so raising it to 2 is refused.
Module TwoChannelModule() {
    Module m;
    m.channels = 2;
    m.speed = 5;
    m.bpm = 100;
    m.restart = 1;
    m.orders = {0, 0};
    m.patterns.emplace_back(4, 2);
    return m;
}

}  // namespace

TEST(XmWriter, HeaderCarriesTempoOrdersAndCounts) {
    Module m = TwoChannelModule();
    std::vector<uint8_t> b;
    ASSERT_EQ(Write(m, b), WriteError::None);
    EXPECT_EQ(0, std::memcmp(b.data(), "Extended Module: ", 17));
    EXPECT_EQ(b[37], 0x1A);
    EXPECT_EQ(U16At(b, 58), 0x0104u);
    EXPECT_EQ(U32At(b, 60), 276u);
    EXPECT_EQ(U16At(b, 64), 2u);    // orders
    EXPECT_EQ(U16At(b, 66), 1u);    // restart
    EXPECT_EQ(U16At(b, 68), 2u);    // channels
    EXPECT_EQ(U16At(b, 70), 1u);    // patterns
    EXPECT_EQ(U16At(b, 72), 0u);    // instruments
    EXPECT_EQ(U16At(b, 74), 1u);    // linear frequencies
    EXPECT_EQ(U16At(b, 76), 5u);    // speed
    EXPECT_EQ(U16At(b, 78), 100u);  // bpm
}

// Empty cells take one mask byte, partial cells a mask and their fields,
// full cells five plain bytes; the packed size is patched in afterwards.
TEST(XmWriter, PacksCellsByTheirFields) {
    Module m = TwoChannelModule();
    Pattern& p = m.patterns[0];
    p.At(0, 1, 2) = Cell{0, 0, 0, EffectCode('Z'), 0x2A};
    p.At(1, 0, 2) = Cell{Note(0, 4), 1, 0x50, EffectCode('F'), 3};
    // One instrument is added so that the full cell's instrument 1 names one that exists.
    m.instruments.resize(1);
    std::vector<uint8_t> b;
    ASSERT_EQ(Write(m, b), WriteError::None);
    const size_t at = kPatternsAt;
    // The pattern header is 9 bytes: its own length at 0, the row count at 5 and the packed size
    // at 7, with the packed cells starting at 9.
    EXPECT_EQ(U32At(b, at), 9u);
    EXPECT_EQ(U16At(b, at + 5), 4u);  // rows
    // Fourteen bytes in all. Row 0 takes four: an empty cell's mask, then a mask followed by
    // effect 35 and its parameter 0x2A. Row 1 takes six: the full cell's five bytes with no mask,
    // then an empty cell. Rows 2 and 3 take one mask per cell.
    const std::vector<uint8_t> expected = {
        0x80, 0x98, 35, 0x2A,       // row 0: empty, Z2A
        49, 1, 0x50, 15, 3, 0x80,   // row 1: full cell, empty
        0x80, 0x80, 0x80, 0x80,     // rows 2, 3
    };
    ASSERT_EQ(U16At(b, at + 7), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + at + 9, b.begin() + at + 9 + expected.size()), expected);
}

TEST(XmWriter, EffectCodesFollowTheTrackerLetters) {
    const std::pair<char, uint8_t> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15},
                                              {'X', 33}, {'Z', 35}, {'a', 0}, {'-', 0}};
    // Digits map to 0-9 and capital letters to 10-35; lower-case letters and other characters give
    // 0.
    for (auto [letter, code] : cases) EXPECT_EQ(EffectCode(letter), code) << letter;
}

// Sample frames are stored as wrapping differences from the previous one.
TEST(XmWriter, SampleDataIsDeltaEncoded) {
    struct Case {
        const char* name;
        std::vector<int8_t> pcm8;
        std::vector<int16_t> pcm16;
        std::vector<uint8_t> data;
        uint8_t type;
    };
    const Case cases[] = {
        {"8-bit", {10, -10, 127, -128}, {}, {10, 0xEC, 0x89, 0x01}, 0x01},
        {"16-bit", {}, {1000, -1000, 32767}, {0xE8, 0x03, 0x30, 0xF8, 0xE7, 0x83}, 0x11},
    };
    for (const Case& c : cases) {
        Module m = TwoChannelModule();
        Instrument inst;
        inst.hasSample = true;
        inst.sample.pcm8 = c.pcm8;
        inst.sample.pcm16 = c.pcm16;
        inst.sample.loop = Loop::Forward;
        inst.sample.loopStart = 1;
        inst.sample.loopLength = 2;
        m.instruments.push_back(inst);
        std::vector<uint8_t> b;
        ASSERT_EQ(Write(m, b), WriteError::None) << c.name;
        // The 40-byte sample header sits directly before the sample data, which ends the file. Its
        // length, loop start and loop length are counted in bytes, which is twice the frame count
        // for 16-bit samples.
        const size_t sampleHeader = b.size() - c.data.size() - 40;
        const uint32_t width = c.pcm16.empty() ? 1 : 2;
        EXPECT_EQ(U32At(b, sampleHeader), c.data.size()) << c.name;
        EXPECT_EQ(U32At(b, sampleHeader + 4), 1 * width) << c.name;
        EXPECT_EQ(U32At(b, sampleHeader + 8), 2 * width) << c.name;
        // The type byte differs by 0x10 between the 8-bit and 16-bit cases.
        EXPECT_EQ(b[sampleHeader + 14], c.type) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(b.end() - c.data.size(), b.end()), c.data) << c.name;
    }
}

TEST(XmWriter, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        void (*spoil)(Module&);
        WriteError error;
    };
    const Case cases[] = {
        {"no channels", [](Module& m) { m.channels = 0; }, WriteError::Channels},
        {"33 channels", [](Module& m) { m.channels = 33; }, WriteError::Channels},
        {"speed 0", [](Module& m) { m.speed = 0; }, WriteError::Tempo},
        {"bpm 300", [](Module& m) { m.bpm = 300; }, WriteError::Tempo},
        {"no orders", [](Module& m) { m.orders.clear(); }, WriteError::Orders},
        {"order names a missing pattern", [](Module& m) { m.orders[1] = 1; }, WriteError::Orders},
        {"restart past the end", [](Module& m) { m.restart = 2; }, WriteError::Restart},
        {"cells do not match rows", [](Module& m) { m.patterns[0].cells.pop_back(); }, WriteError::Rows},
        {"257 rows", [](Module& m) { m.patterns[0] = Pattern(257, 2); }, WriteError::Rows},
        {"missing instrument", [](Module& m) { m.patterns[0].cells[0].instrument = 1; },
         WriteError::Instruments},
        {"sample without frames",
         [](Module& m) {
             m.instruments.emplace_back();
             m.instruments[0].hasSample = true;
         },
         WriteError::Sample},
        {"loop past the sample end",
         [](Module& m) {
             m.instruments.emplace_back();
             m.instruments[0].hasSample = true;
             // Ten frames with a loop that starts at 8 and is 3 long would run to frame 11, past
             // the end of the sample.
             m.instruments[0].sample.pcm8.assign(10, 0);
             m.instruments[0].sample.loop = Loop::Forward;
             m.instruments[0].sample.loopStart = 8;
             m.instruments[0].sample.loopLength = 3;
         },
         WriteError::Sample},
        {"sustain beyond the points",
         [](Module& m) {
             m.instruments.emplace_back();
             // With a single point, sustain point 1 names no point.
             m.instruments[0].volumeEnvelope.points = {{0, 64}};
             m.instruments[0].volumeEnvelope.sustain = true;
             m.instruments[0].volumeEnvelope.sustainPoint = 1;
         },
         WriteError::Envelope},
    };
    for (const Case& c : cases) {
        Module m = TwoChannelModule();
        c.spoil(m);
        // The buffer starts non-empty, so the test also shows that a refused module leaves it
        // untouched.
        std::vector<uint8_t> b = {1, 2, 3};
        EXPECT_EQ(Write(m, b), c.error) << c.name;
        EXPECT_EQ(b, (std::vector<uint8_t>{1, 2, 3})) << c.name;
    }
}
