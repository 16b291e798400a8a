/*
 * Turns the generated pictures and module into files a person can inspect. ContactSheet lays every
 * picture whose name lacks "_alpha.bmp" on a grid, composites its alpha companion over a
 * checkerboard and letters its name, then passes the RGB bytes to EncodePng. EncodePng wraps one
 * zlib stream in IHDR, IDAT and IEND chunks built by Chunk. RenderWav pulls 16-bit stereo frames
 * from libopenmpt until none come back, then writes a PCM WAV header and the samples with the
 * little-endian helpers. WriteFile stores either result.
 */
#include "tools/datagen/preview.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

// libopenmpt renders the module the way the demo's player hears it.
#include <libopenmpt/libopenmpt.h>
// zlib: the PNG's image data is one deflate stream.
#include <zlib.h>

#include "tools/datagen/typeface.h"

namespace tools::datagen {

namespace {

// PNG lengths, sizes and CRCs are big-endian, most significant byte first: 256 becomes 00 00 01
// 00.
void Put32be(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// WAV fields are little-endian: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32le(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16le(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The length field counts only the data, while the CRC covers the type and data but not the
// length, which is why start is taken after the length is written.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32be(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    Put32be(png, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> raw;
    // Each row gets one filter byte in front, so a row takes width * 3 + 1 bytes; rgb must hold at
    // least width * height * 3 bytes.
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const uint8_t* row = rgb.data() + static_cast<size_t>(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    // compressBound gives the worst-case size; compress2 overwrites packed with the real size,
    // which the resize below trims to. On failure the result is an empty vector.
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> idat(packed);
    if (compress2(idat.data(), &packed, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    idat.resize(packed);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32be(ihdr, static_cast<uint32_t>(width));
    Put32be(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit, truecolour, deflate, no filter, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> ContactSheet(const std::vector<Picture>& pictures, const std::string& labelFont) {
    // Companions are shown through their pictures, not as tiles of their own.
    std::map<std::string, const Picture*> byName;
    // With duplicate names the later picture wins.
    for (const Picture& p : pictures) byName[p.name] = &p;
    std::vector<const Picture*> tiles;
    for (const Picture& p : pictures)
        if (p.name.find("_alpha.bmp") == std::string::npos) tiles.push_back(&p);

    const int tile = 256, label = 20, pad = 8, columns = 6;
    const int cellW = tile + pad, cellH = tile + label + pad;
    // Rounded up: 13 tiles in 6 columns need 3 rows.
    const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
    const int width = columns * cellW + pad, height = rows * cellH + pad;
    // Starts every byte at grey 40, the same grey the label strips use for no ink.
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 3, 40);

    Typeface face;
    const bool lettered = face.Load(labelFont, 13);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Picture& p = *tiles[i];
        // Swaps the last four characters for "_alpha.bmp": "twirl.bmp" looks for
        // "twirl_alpha.bmp".
        const std::string alphaName = p.name.substr(0, p.name.size() - 4) + "_alpha.bmp";
        const auto alphaIt = byName.find(alphaName);
        const Picture* alpha = alphaIt == byName.end() ? nullptr : alphaIt->second;
        // Layers meant to be added many times over are too dark to judge
        // once: they are shown brightened, and the label says by how much.
        int brightest = 1;
        // Starting at 1 keeps the division below from ever being by zero.
        for (uint8_t v : p.rgb) brightest = std::max<int>(brightest, v);
        // A peak of 30 gives gain 192 / 30 = 6, so it shows at 180; a peak of 64 or more is shown
        // as is.
        const int gain = brightest < 64 ? 192 / brightest : 1;
        const int ox = pad + static_cast<int>(i % columns) * cellW;
        const int oy = pad + static_cast<int>(i / columns) * cellH;
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) {
                // Nearest-neighbour scaling to 256: a 128-pixel picture repeats each source pixel
                // twice.
                const int sx = x * p.width / tile, sy = y * p.height / tile;
                const uint8_t* s = p.rgb.data() + (static_cast<size_t>(sy) * p.width + sx) * 3;
                float a = 1.0f;
                // Reads only the companion's red byte, indexed with the companion's own width.
                if (alpha) a = alpha->rgb[(static_cast<size_t>(sy) * alpha->width + sx) * 3] / 255.0f;
                // 16-pixel checker squares of grey 150 and 100 show through where alpha is low.
                const float board = ((x / 16 + y / 16) & 1) ? 150.0f : 100.0f;
                uint8_t* d = sheet.data() + (static_cast<size_t>(oy + y) * width + ox + x) * 3;
                for (int c = 0; c < 3; ++c) {
                    const float value = static_cast<float>(std::min(255, s[c] * gain));
                    // Blends from board to the gained value by a, adding 0.5 to round rather than
                    // truncate.
                    d[c] = static_cast<uint8_t>(board + (value - board) * a + 0.5f);
                }
            }
        if (lettered) {
            Mask text(tile, label);
            // Baseline 15 in the 20-pixel strip leaves room for descenders.
            face.DrawText(text, gain > 1 ? p.name + "  (shown x" + std::to_string(gain) + ")" : p.name, 2, label - 5);
            for (int y = 0; y < label; ++y)
                for (int x = 0; x < tile; ++x) {
                    uint8_t* d = sheet.data() + (static_cast<size_t>(oy + tile + y) * width + ox + x) * 3;
                    // Maps ink coverage 0..1 onto grey 40..255.
                    const uint8_t v = static_cast<uint8_t>(40 + 215 * text.At(x, y));
                    d[0] = d[1] = d[2] = v;
                }
        }
    }
    return EncodePng(width, height, sheet);
}

std::vector<uint8_t> RenderWav(const std::vector<uint8_t>& module) {
    const int rate = 44100;
    // No dither: the library's default adds random noise to the 16-bit
    // samples, so two renders of the same module would differ.
    const openmpt_module_initial_ctl noDither[] = {{"dither", "0"}, {nullptr, nullptr}};
    // The deleter frees the module on every return path.
    std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> mod(
        openmpt_module_create_from_memory2(module.data(), module.size(), nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, noDither),
        openmpt_module_destroy);
    if (!mod) return {};
    std::vector<int16_t> samples;
    int16_t block[2 * 1024];
    for (;;) {
        const size_t frames = openmpt_module_read_interleaved_stereo(mod.get(), rate, 1024, block);
        if (frames == 0) break;
        // Each frame is two interleaved samples, left then right.
        samples.insert(samples.end(), block, block + frames * 2);
    }
    std::vector<uint8_t> wav;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size excludes its first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    Put32le(wav, 36 + dataBytes);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32le(wav, 16);
    Put16le(wav, 1);  // PCM
    Put16le(wav, 2);
    Put32le(wav, rate);
    // Byte rate and block align follow from 2 channels of 2 bytes: 4 bytes a frame.
    Put32le(wav, rate * 4);
    Put16le(wav, 4);
    Put16le(wav, 16);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    Put32le(wav, dataBytes);
    for (int16_t s : samples) Put16le(wav, static_cast<uint16_t>(s));
    return wav;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked too, since a failed flush of buffered data only shows there.
    return std::fclose(f) == 0 && ok;
}

}  // namespace tools::datagen
