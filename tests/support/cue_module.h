#pragma once
// Small tracker modules for the sound tests: one
// channel plays a looped tone, the others hold Z effects at chosen rows (a
// row with several cues holds them on as many channels, in plan order).

#include "tools/xm/xm_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {

struct CuePlan {
    int rows = 16;
    std::vector<std::pair<int, uint8_t>> cues;  // (row, Z parameter)
    uint16_t speed = 6;                          // 6 ticks at 125 bpm: 0.12 s a row
    uint16_t bpm = 125;
    // A second, cue-less pattern played after the first; the module then
    // loops back to it alone, so each cue plays once.
    int tailRows = 0;
};

// Frames of one row at the mixing rate.
inline double RowFrames(const CuePlan& plan, double rate = 44100.0) {
    return plan.speed * 2.5 / plan.bpm * rate;
}

inline tools::xm::Instrument ToneInstrument() {
    tools::xm::Instrument inst;
    inst.name = "tone";
    inst.hasSample = true;
    inst.sample.loop = tools::xm::Loop::Forward;
    inst.sample.loopLength = 64;
    for (int i = 0; i < 64; ++i)
        inst.sample.pcm16.push_back(int16_t(12000.0 * std::sin(i * 2.0 * 3.14159265358979 / 64.0)));
    return inst;
}

inline std::vector<uint8_t> CueModule(const CuePlan& plan) {
    using namespace tools::xm;
    Module m;
    m.name = "cues";
    // The tone's channel, and one for each cue a row holds at most.
    std::vector<int> onRow(size_t(plan.rows), 0);
    int cueChannels = 1;
    for (auto [row, param] : plan.cues) cueChannels = std::max(cueChannels, ++onRow[size_t(row)]);
    const int channels = 1 + cueChannels;
    m.channels = channels;
    m.speed = plan.speed;
    m.bpm = plan.bpm;
    Pattern p(plan.rows, channels);
    p.At(0, 0, channels) = Cell{Note(0, 4), 1, 0, 0, 0};
    std::fill(onRow.begin(), onRow.end(), 0);
    for (auto [row, param] : plan.cues) {
        Cell& cell = p.At(row, 1 + onRow[size_t(row)]++, channels);
        cell.effect = EffectCode('Z');
        cell.param = param;
    }
    m.patterns.push_back(p);
    m.orders = {0};
    if (plan.tailRows > 0) {
        m.patterns.emplace_back(plan.tailRows, channels);
        m.orders.push_back(1);
        m.restart = 1;
    }
    m.instruments.push_back(ToneInstrument());
    std::vector<uint8_t> bytes;
    Write(m, bytes);
    return bytes;
}

}  // namespace testsupport
