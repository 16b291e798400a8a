/*
 * Samples replaces the whole interleaved sample list and Cue appends one cue frame. Build writes
 * everything in a single pass: the RIFF header, a 16-byte PCM format chunk, a cue chunk only when
 * at least one cue was added, and then the data chunk. Every number goes through U16 or U32, so
 * all fields are little-endian. The RIFF size is first written as zero and patched once the full
 * length is known.
 */
#pragma once
// Builds 16-bit PCM WAV files in memory, optionally with cue points, for
// the stream tests.

#include <cstdint>
#include <vector>

namespace testsupport {

class WavBuilder {
public:
    WavBuilder(int rate, int channels) : rate_(rate), channels_(channels) {}
    WavBuilder& Samples(std::vector<int16_t> interleaved) {
        samples_ = std::move(interleaved);
        return *this;
    }
    WavBuilder& Cue(uint32_t frame) {
        cues_.push_back(frame);
        return *this;
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> b;
        Tag(b, "RIFF");
        U32(b, 0);
        Tag(b, "WAVE");
        Tag(b, "fmt ");
        U32(b, 16);
        U16(b, 1);
        U16(b, uint16_t(channels_));
        U32(b, uint32_t(rate_));
        // Byte rate and block align take 2 bytes per sample. For example, 44100 Hz stereo gives
        // 176400 bytes per second and a block align of 4.
        U32(b, uint32_t(rate_ * channels_ * 2));
        U16(b, uint16_t(channels_ * 2));
        U16(b, 16);
        if (!cues_.empty()) {
            Tag(b, "cue ");
            // The chunk size is the 4-byte point count plus 24 bytes per cue point, e.g. 52 for
            // two cues.
            U32(b, uint32_t(4 + 24 * cues_.size()));
            U32(b, uint32_t(cues_.size()));
            for (size_t i = 0; i < cues_.size(); ++i) {
                // Cue ids count from 1, and the frame goes both into the position and into the
                // sample offset within the data chunk.
                U32(b, uint32_t(i + 1));
                U32(b, cues_[i]);
                Tag(b, "data");
                U32(b, 0);
                U32(b, 0);
                U32(b, cues_[i]);
            }
        }
        Tag(b, "data");
        U32(b, uint32_t(samples_.size() * 2));
        for (int16_t s : samples_) U16(b, uint16_t(s));
        // The RIFF size excludes the 8 bytes of its own tag and size field, so it is written only
        // after the data is appended.
        const uint32_t riff = uint32_t(b.size() - 8);
        for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = uint8_t(riff >> (8 * i));
        return b;
    }

private:
    static void Tag(std::vector<uint8_t>& b, const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    }
    static void U16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    static void U32(std::vector<uint8_t>& b, uint32_t v) {
        U16(b, uint16_t(v));
        U16(b, uint16_t(v >> 16));
    }

    int rate_;
    int channels_;
    std::vector<int16_t> samples_;
    std::vector<uint32_t> cues_;
};

}  // namespace testsupport
