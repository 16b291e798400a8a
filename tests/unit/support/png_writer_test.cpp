/*
 * Checks the PNG writer by reading its output back. The test verifies the signature, the chunk
 * sequence with every CRC, and the IHDR size, bit depth and colour type. It then inflates the IDAT
 * with zlib and compares it to the pixel rows, each preceded by one filter byte. A second test
 * covers the arguments the writer refuses.
 */
#include "tests/support/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/read_file.h"

namespace {

// Reads a big-endian 32-bit value; the caller must ensure four bytes exist at `at`.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG file into chunks, checking every CRC on the way.
std::vector<Chunk> ReadChunks(const std::vector<uint8_t>& file) {
    std::vector<Chunk> out;
    // Starts after the 8-byte signature. Each chunk takes 12 bytes beyond its data: length, type
    // and CRC, four bytes each.
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const uint32_t length = Be32(file, at);
        // A chunk whose declared length runs past the file ends the scan instead of reading out of
        // bounds.
        if (at + 12 + length > file.size()) break;
        Chunk c{std::string(file.begin() + at + 4, file.begin() + at + 8),
                std::vector<uint8_t>(file.begin() + at + 8, file.begin() + at + 8 + length)};
        // The CRC covers the type and the data but not the length, hence length + 4 bytes starting
        // at the type.
        const uLong crc = crc32(0L, file.data() + at + 4, length + 4);
        EXPECT_EQ(Be32(file, at + 8 + length), static_cast<uint32_t>(crc)) << c.type;
        out.push_back(c);
        at += 12 + length;
    }
    return out;
}

using testsupport::ReadFile;

TEST(PngWriter, WritesRowsAFilterByteEachUnderValidChunks) {
    struct Case {
        int channels;
        uint8_t colourType;
    };
    // Pairs channel counts with PNG colour types: 1 is greyscale (0), 3 is RGB (2), 4 is RGBA (6).
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{4, 6}}) {
        const uint32_t w = 3, h = 2;
        std::vector<uint8_t> pixels(w * h * c.channels);
        // The values i * 7 + 1 differ from byte to byte. The largest, at i = 23 for 3 × 2 × 4
        // bytes, is 162, which still fits a byte.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        const std::string path = ::testing::TempDir() + "png_writer_test.png";
        ASSERT_TRUE(testsupport::WritePng(path.c_str(), w, h, pixels.data(), c.channels));

        const std::vector<uint8_t> file = ReadFile(path);
        std::remove(path.c_str());
        ASSERT_GE(file.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        const std::vector<Chunk> chunks = ReadChunks(file);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(Be32(chunks[0].data, 0), w);
        EXPECT_EQ(Be32(chunks[0].data, 4), h);
        EXPECT_EQ(chunks[0].data[8], 8);
        EXPECT_EQ(chunks[0].data[9], c.colourType);

        std::vector<uint8_t> expected;
        for (uint32_t y = 0; y < h; ++y) {
            // Filter type 0 leaves each row unchanged, so the inflated stream must equal the
            // pixels plus one zero per row, e.g. 2 × (1 + 9) = 20 bytes for RGB.
            expected.push_back(0);
            expected.insert(expected.end(), pixels.begin() + y * w * c.channels,
                            pixels.begin() + (y + 1) * w * c.channels);
        }
        // Sixteen spare bytes let a stream longer than expected inflate fully and fail the
        // comparison, rather than stop at a full buffer.
        std::vector<uint8_t> raw(expected.size() + 16);
        uLongf rawLength = raw.size();
        ASSERT_EQ(uncompress(raw.data(), &rawLength, chunks[1].data.data(),
                             static_cast<uLong>(chunks[1].data.size())),
                  Z_OK);
        raw.resize(rawLength);
        EXPECT_EQ(raw, expected) << "channels " << c.channels;
    }
}

TEST(PngWriter, RefusesUnusableArguments) {
    const uint8_t px[4] = {};
    const std::string path = ::testing::TempDir() + "png_writer_refused.png";
    // Refused cases: two channels, zero width, null pixels, and a path whose directory does not
    // exist.
    EXPECT_FALSE(testsupport::WritePng(path.c_str(), 1, 1, px, 2));
    EXPECT_FALSE(testsupport::WritePng(path.c_str(), 0, 1, px, 3));
    EXPECT_FALSE(testsupport::WritePng(path.c_str(), 1, 1, nullptr, 3));
    EXPECT_FALSE(testsupport::WritePng("/nonexistent-dir/x.png", 1, 1, px, 3));
}

}  // namespace
