// The composed song as an XM file: the one long grid of rows cut into
// patterns played in order, the instruments with their one sample each.

#include <algorithm>

#include "tools/datagen/song.h"
#include "tools/xm/xm_writer.h"

namespace tools::datagen {

namespace {

constexpr int kPatternRows = 64;

xm::Instrument ToXm(const Instrument& in) {
    xm::Instrument out;
    out.name = in.name;
    out.hasSample = true;
    out.sample.name = in.name;
    out.sample.pcm16 = in.sample.pcm;
    // The sample loops forward only when it has a loop length. A length of 0 leaves the loop
    // fields as xm::Sample sets them by default.
    if (in.sample.loopLength > 0) {
        out.sample.loop = xm::Loop::Forward;
        out.sample.loopStart = in.sample.loopStart;
        out.sample.loopLength = in.sample.loopLength;
    }
    out.sample.volume = in.sample.volume;
    out.sample.finetune = in.sample.finetune;
    out.sample.panning = in.sample.panning;
    out.sample.relativeNote = in.sample.relativeNote;
    if (!in.volume.points.empty()) {
        out.volumeEnvelope.points = in.volume.points;
        out.volumeEnvelope.on = true;
        // A negative sustain index means the envelope has no sustain point.
        if (in.volume.sustain >= 0) {
            out.volumeEnvelope.sustain = true;
            out.volumeEnvelope.sustainPoint = static_cast<uint8_t>(in.volume.sustain);
        }
    }
    out.fadeout = in.fadeout;
    return out;
}

}  // namespace

std::vector<uint8_t> WriteSongXm(const Song& song) {
    xm::Module m;
    m.name = song.name;
    m.channels = song.channels;
    m.speed = static_cast<uint16_t>(song.speed);
    m.bpm = static_cast<uint16_t>(song.tempo);
    const int total = static_cast<int>(song.rows.size());
    for (int first = 0; first < total; first += kPatternRows) {
        const int rows = std::min(kPatternRows, total - first);
        xm::Pattern p(rows, song.channels);
        for (int r = 0; r < rows; ++r)
            for (int ch = 0; ch < song.channels; ++ch) {
                // song.rows is indexed as [row][channel]. Every row must hold at least
                // song.channels cells.
                const Cell& c = song.rows[static_cast<size_t>(first + r)][static_cast<size_t>(ch)];
                p.At(r, ch, song.channels) = xm::Cell{c.note, c.instrument, c.volume, c.effect, c.param};
            }
        // The order entry is the index this pattern is about to take, so the patterns play once
        // each, in the order they were cut.
        m.orders.push_back(static_cast<uint8_t>(m.patterns.size()));
        m.patterns.push_back(std::move(p));
    }
    for (const Instrument& in : song.instruments) m.instruments.push_back(ToXm(in));
    std::vector<uint8_t> out;
    // Any writer error comes back as an empty vector, so callers test for failure by checking for
    // no bytes.
    if (xm::Write(m, out) != xm::WriteError::None) return {};
    return out;
}

}  // namespace tools::datagen
