/*
 * Encodes a picture as a PNG file: each row gets a leading filter byte 0, all rows are deflated in
 * one zlib call, and the result goes into one IDAT chunk between IHDR and IEND after the
 * eight-byte signature. WriteBuildPicture only puts the build folder before the name.
 */
#include "tests/support/png_writer.h"

#include <zlib.h>  // deflate and the CRC that PNG chunks carry

#include <cstdio>
#include <memory>
#include <vector>

namespace testsupport {

namespace {
// Most significant byte first, as PNG stores integers: 640 becomes 00 00 02 80.
void Put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// One chunk: length, type, data, CRC over type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32be(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the type's offset is kept.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
    Put32be(out, static_cast<uint32_t>(crc));
}

// PNG colour types: 0 grey, 2 red-green-blue, 6 red-green-blue-alpha; -1 makes WritePng refuse any
// other channel count.
int ColourType(int channels) {
    switch (channels) {
        case 1: return 0;
        case 3: return 2;
        case 4: return 6;
        default: return -1;
    }
}
}  // namespace

bool WritePng(const char* path, uint32_t width, uint32_t height, const uint8_t* pixels,
              int channels) {
    const int type = ColourType(channels);
    if (!path || !pixels || type < 0 || width == 0 || height == 0) return false;
    // Each row gets a leading filter byte (0, none); the stream must fit zlib's
    // 32-bit lengths.
    const uint64_t rowBytes = uint64_t{width} * static_cast<uint64_t>(channels);
    // For example 640 wide with 3 channels: 1920 bytes a row, 1921 with its filter byte, times 480
    // rows gives 922080.
    const uint64_t rawBytes = (rowBytes + 1) * height;
    if (rawBytes > 0x7FFFFFFFu) return false;

    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(rawBytes));
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        // rowBytes is 64-bit, so the row offset is computed without 32-bit overflow.
        const uint8_t* row = pixels + y * rowBytes;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // compressBound is deflate's worst-case size; compress2 then lowers packedLength to the real
    // size, which the resize keeps.
    uLongf packedLength = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedLength);
    if (compress2(packed.data(), &packedLength, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        return false;
    packed.resize(packedLength);

    std::vector<uint8_t> header;
    Put32be(header, width);
    Put32be(header, height);
    header.push_back(8);  // bits per channel
    header.push_back(static_cast<uint8_t>(type));
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering, every row filter 0
    header.push_back(0);  // not interlaced

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(signature, signature + 8);
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    // The deleter closes the file on every return below.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "wb"), &std::fclose);
    if (!f) return false;
    if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size()) return false;
    // Flushing here reports a write error that buffering would otherwise hide until close.
    return std::fflush(f.get()) == 0;
}

bool WriteBuildPicture(const std::string& fileName, uint32_t width, uint32_t height,
                       const uint8_t* pixels, int channels) {
    const std::string path = std::string(VELTRANE_BUILD_DIR) + "/" + fileName;
    return WritePng(path.c_str(), width, height, pixels, channels);
}

}  // namespace testsupport
