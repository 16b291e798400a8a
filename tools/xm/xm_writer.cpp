/*
 * Serializes an in-memory Module into the bytes of an XM file. Write first runs Check, which
 * validates every limit the format's field widths and indices impose, so the writing functions
 * that follow assume valid input and cannot fail. The file is then emitted in order through the
 * Out cursor: the header and order table, each pattern with packed cells, and each instrument with
 * its one sample header and delta-encoded sample data. Out appends little-endian values to a local
 * vector, and PatchU16 goes back to fill a length once its data is known.
 */
#include "tools/xm/xm_writer.h"


namespace tools::xm {
namespace {

// 276 is 4 (the field itself) plus eight 16-bit fields plus the 256-byte order table.
constexpr uint32_t kHeaderSize = 276;          // counted from its own field
// The size field counts from itself through the 22 reserved bytes: 29 bytes of name and sample
// count, 4 for the sample header size, 96 for the note map, 96 for two 12-point envelopes, and 43
// for the envelope indices, type bytes, vibrato, fadeout and reserved bytes, totalling 263.
constexpr uint32_t kInstrumentHeaderSize = 263;
// 4 + 22 + 1 + 2: size, name, type and a zero sample count.
constexpr uint32_t kEmptyInstrumentHeaderSize = 29;
// Four 32-bit fields, six single bytes and a 22-byte name.
constexpr uint32_t kSampleHeaderSize = 40;

class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    void U8(uint32_t v) { bytes_.push_back(uint8_t(v)); }
    void U16(uint32_t v) { U8(v); U8(v >> 8); }
    void U32(uint32_t v) { U16(v); U16(v >> 16); }
    void Text(const std::string& s, size_t width) {
        // Longer strings are cut to `width` bytes; shorter ones are padded with zeros and left
        // without a terminator when they fill the width.
        for (size_t i = 0; i < width; ++i) U8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    size_t Size() const { return bytes_.size(); }
    void PatchU16(size_t at, uint32_t v) {
        bytes_[at] = uint8_t(v);
        bytes_[at + 1] = uint8_t(v >> 8);
    }

private:
    std::vector<uint8_t>& bytes_;
};

// Whichever buffer is not empty decides the frame count; Check has already rejected a sample with
// both or neither filled.
size_t SampleFrames(const Sample& s) { return s.pcm16.empty() ? s.pcm8.size() : s.pcm16.size(); }

WriteError CheckEnvelope(const Envelope& e) {
    const size_t n = e.points.size();
    if (n > size_t(kMaxEnvelopePoints)) return WriteError::Envelope;
    if ((e.sustain || e.loop) && n == 0) return WriteError::Envelope;
    // sustainPoint and the loop indices address `points`, so each must be below its size.
    if (e.sustain && e.sustainPoint >= n) return WriteError::Envelope;
    if (e.loop && (e.loopStart >= n || e.loopEnd >= n || e.loopStart > e.loopEnd))
        return WriteError::Envelope;
    return WriteError::None;
}

WriteError CheckInstrument(const Instrument& inst) {
    if (WriteError e = CheckEnvelope(inst.volumeEnvelope); e != WriteError::None) return e;
    if (WriteError e = CheckEnvelope(inst.panningEnvelope); e != WriteError::None) return e;
    if (!inst.hasSample) return WriteError::None;
    const Sample& s = inst.sample;
    if (s.pcm8.empty() == s.pcm16.empty()) return WriteError::Sample;
    // Lengths are written in bytes as 32-bit values.
    if (SampleFrames(s) > 0x3FFFFFFFu) return WriteError::Sample;
    if (s.loop != Loop::None &&
        (s.loopLength == 0 || s.loopStart > SampleFrames(s) ||
         s.loopLength > SampleFrames(s) - s.loopStart))
        return WriteError::Sample;
    if (s.volume > 64) return WriteError::Sample;
    return WriteError::None;
}

WriteError Check(const Module& m) {
    if (m.channels < 1 || m.channels > kMaxChannels) return WriteError::Channels;
    if (m.speed < 1 || m.speed > 31 || m.bpm < 32 || m.bpm > 255) return WriteError::Tempo;
    if (m.patterns.size() > size_t(kMaxPatterns)) return WriteError::Patterns;
    if (m.orders.empty() || m.orders.size() > size_t(kMaxOrders)) return WriteError::Orders;
    // Orders index patterns from 0, so each must be below the pattern count.
    for (uint8_t o : m.orders)
        if (o >= m.patterns.size()) return WriteError::Orders;
    if (m.restart >= m.orders.size()) return WriteError::Restart;
    for (const Pattern& p : m.patterns) {
        if (p.rows < 1 || p.rows > kMaxRows) return WriteError::Rows;
        if (p.cells.size() != size_t(p.rows) * size_t(m.channels)) return WriteError::Rows;
    }
    if (m.instruments.size() > size_t(kMaxInstruments)) return WriteError::Instruments;
    for (const Pattern& p : m.patterns)
        for (const Cell& c : p.cells)
            if (c.instrument > m.instruments.size()) return WriteError::Instruments;
    for (const Instrument& inst : m.instruments)
        if (WriteError e = CheckInstrument(inst); e != WriteError::None) return e;
    return WriteError::None;
}

void WriteHeader(Out& out, const Module& m) {
    out.Text("Extended Module: ", 17);
    out.Text(m.name, 20);
    out.U8(0x1A);
    out.Text("Veltrane datagen", 20);
    out.U16(0x0104);
    out.U32(kHeaderSize);
    out.U16(uint32_t(m.orders.size()));
    out.U16(m.restart);
    out.U16(uint32_t(m.channels));
    out.U16(uint32_t(m.patterns.size()));
    out.U16(uint32_t(m.instruments.size()));
    out.U16(m.linearFrequencies ? 1 : 0);
    out.U16(m.speed);
    out.U16(m.bpm);
    // The table is always 256 bytes wide; unused positions are written as 0.
    for (int i = 0; i < kMaxOrders; ++i) out.U8(i < int(m.orders.size()) ? m.orders[size_t(i)] : 0);
}

// Cells are packed: a mask byte with the high bit set names the fields that
// follow; a cell with all five fields is written plainly, without the mask.
void WritePattern(Out& out, const Pattern& p) {
    // 9 counts this length field, the packing byte, the row count and the packed size.
    out.U32(9);  // pattern header length
    out.U8(0);   // packing type
    out.U16(uint32_t(p.rows));
    // The packed size is not known until every cell is written, so a placeholder is reserved here
    // and patched at the end.
    const size_t sizeAt = out.Size();
    out.U16(0);
    const size_t dataStart = out.Size();
    for (const Cell& c : p.cells) {
        const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
        uint8_t mask = 0;
        for (int i = 0; i < 5; ++i)
            if (fields[i] != 0) mask |= uint8_t(1u << i);
        // A full cell takes 5 bytes either way, so the mask byte is dropped. Its first byte is the
        // note, which is at most 97, so its high bit stays clear and it cannot be mistaken for a
        // mask.
        if (mask == 0x1F) {
            for (uint8_t f : fields) out.U8(f);
            continue;
        }
        out.U8(0x80u | mask);
        for (int i = 0; i < 5; ++i)
            if (mask & (1u << i)) out.U8(fields[i]);
    }
    // At most 5 bytes per cell and 32 * 256 cells: always fits 16 bits.
    out.PatchU16(sizeAt, uint32_t(out.Size() - dataStart));
}

void WriteEnvelopePoints(Out& out, const Envelope& e) {
    for (int i = 0; i < kMaxEnvelopePoints; ++i) {
        if (i < int(e.points.size())) {
            out.U16(e.points[size_t(i)].first);
            out.U16(e.points[size_t(i)].second);
        } else {
            // Unused points are padded with a zero tick and value, so each envelope always takes
            // 48 bytes.
            out.U32(0);
        }
    }
}

uint8_t EnvelopeType(const Envelope& e) {
    // Bit 0 turns the envelope on, bit 1 enables sustain and bit 2 enables the loop; an envelope
    // that is on and looped gives 5.
    return uint8_t((e.on ? 1 : 0) | (e.sustain ? 2 : 0) | (e.loop ? 4 : 0));
}

void WriteSampleHeader(Out& out, const Sample& s) {
    const bool wide = !s.pcm16.empty();
    const uint32_t bytesPerFrame = wide ? 2 : 1;
    const bool looped = s.loop != Loop::None;
    // Lengths and loop bounds are converted from frames to bytes. A 16-bit sample of 1000 frames
    // with loopStart 200 writes 2000 and 400.
    out.U32(uint32_t(SampleFrames(s)) * bytesPerFrame);
    out.U32(looped ? s.loopStart * bytesPerFrame : 0);
    out.U32(looped ? s.loopLength * bytesPerFrame : 0);
    out.U8(s.volume);
    out.U8(uint8_t(s.finetune));
    // The loop kind occupies the low bits and 0x10 marks 16-bit data.
    out.U8(uint32_t(s.loop) | (wide ? 0x10u : 0u));
    out.U8(s.panning);
    out.U8(uint8_t(s.relativeNote));
    out.U8(0);  // reserved
    out.Text(s.name, 22);
}

// Sample data is stored as differences from the previous frame.
void WriteSampleData(Out& out, const Sample& s) {
    if (!s.pcm16.empty()) {
        int16_t previous = 0;
        for (int16_t v : s.pcm16) {
            // Unsigned subtraction wraps modulo 2^16, so each delta fits one field. The first
            // frame is stored against 0.
            out.U16(uint16_t(uint16_t(v) - uint16_t(previous)));
            previous = v;
        }
        return;
    }
    int8_t previous = 0;
    for (int8_t v : s.pcm8) {
        // Example: frames {10, 12, 9} are written as 10, 2 and 0xFD (that is, -3).
        out.U8(uint8_t(uint8_t(v) - uint8_t(previous)));
        previous = v;
    }
}

void WriteInstrument(Out& out, const Instrument& inst) {
    if (!inst.hasSample) {
        out.U32(kEmptyInstrumentHeaderSize);
        out.Text(inst.name, 22);
        out.U8(0);
        out.U16(0);
        return;
    }
    const Envelope& vol = inst.volumeEnvelope;
    const Envelope& pan = inst.panningEnvelope;
    out.U32(kInstrumentHeaderSize);
    out.Text(inst.name, 22);
    out.U8(0);
    out.U16(1);
    out.U32(kSampleHeaderSize);
    // An all-zero note map assigns every note to the instrument's only sample.
    out.Zeros(96);  // every note plays sample 0
    WriteEnvelopePoints(out, vol);
    WriteEnvelopePoints(out, pan);
    // The point counts are at most 12 after Check, so they fit one byte.
    out.U8(uint32_t(vol.points.size()));
    out.U8(uint32_t(pan.points.size()));
    out.U8(vol.sustainPoint);
    out.U8(vol.loopStart);
    out.U8(vol.loopEnd);
    out.U8(pan.sustainPoint);
    out.U8(pan.loopStart);
    out.U8(pan.loopEnd);
    out.U8(EnvelopeType(vol));
    out.U8(EnvelopeType(pan));
    out.Zeros(4);  // vibrato type, sweep, depth, rate
    out.U16(inst.fadeout);
    out.Zeros(22);  // reserved
    WriteSampleHeader(out, inst.sample);
    WriteSampleData(out, inst.sample);
}

}  // namespace

uint8_t EffectCode(char letter) {
    if (letter >= '0' && letter <= '9') return uint8_t(letter - '0');
    // Only capital letters map to codes: 'Z' gives 35, while 'z' falls through to 0.
    if (letter >= 'A' && letter <= 'Z') return uint8_t(letter - 'A' + 10);
    return 0;
}

WriteError Write(const Module& module, std::vector<uint8_t>& out) {
    // Validation comes before any output, so a rejected module leaves `out` untouched.
    if (WriteError e = Check(module); e != WriteError::None) return e;
    std::vector<uint8_t> bytes;
    Out o(bytes);
    WriteHeader(o, module);
    for (const Pattern& p : module.patterns) WritePattern(o, p);
    for (const Instrument& inst : module.instruments) WriteInstrument(o, inst);
    // The file is built in a local vector and appended whole, so earlier contents of `out` are
    // kept in front of it.
    out.insert(out.end(), bytes.begin(), bytes.end());
    return WriteError::None;
}

}  // namespace tools::xm
