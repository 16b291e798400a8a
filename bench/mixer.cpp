// The sound mixer's cost: CPU time to mix one second of music, measured on
// the manual output (the same block mixer the audio thread runs), for a
// generated 8-channel module with cues on every row.
// Usage: bench_mixer [seconds of music]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tools/xm/xm_writer.h"

namespace {

using namespace tools::xm;

// One channel count serves the module header and the pattern width; the last channel carries only
// cues.
constexpr int kChannels = 8;

std::vector<uint8_t> BusyModule() {
    Module m;
    m.name = "bench";
    m.channels = kChannels;
    m.speed = 4;
    m.bpm = 150;
    for (int k = 0; k < 4; ++k) {
        Instrument inst;
        inst.hasSample = true;
        inst.sample.loop = Loop::Forward;
        inst.sample.loopLength = 256;
        // The k-th instrument's sample holds k+1 sine cycles over 256 samples at amplitude 9000,
        // inside the int16 range, and it loops over all 256 so that notes sustain.
        for (int i = 0; i < 256; ++i)
            inst.sample.pcm16.push_back(int16_t(9000.0 * std::sin(i * 2.0 * M_PI * (k + 1) / 256.0)));
        m.instruments.push_back(inst);
    }
    Pattern p(64, kChannels);
    for (int row = 0; row < 64; ++row) {
        // Channels 0 to 6 play on alternate rows, offset by channel: row 0 sounds channels 0, 2, 4
        // and 6, and row 1 sounds 1, 3 and 5. Octaves run from 3 to 5 and instruments from 1 to 4.
        for (int ch = 0; ch < kChannels - 1; ++ch)
            if ((row + ch) % 2 == 0) p.At(row, ch, kChannels) = Cell{Note((row * 7 + ch * 5) % 12, 3 + ch % 3), uint8_t(ch % 4 + 1), 0, 0, 0};
        // A Z cue on every row, with the row as its parameter, gives 64 cues per pass through the
        // pattern.
        p.At(row, kChannels - 1, kChannels) = Cell{0, 0, 0, EffectCode('Z'), uint8_t(row)};
    }
    m.patterns = {p};
    m.orders = {0};
    std::vector<uint8_t> bytes;
    Write(m, bytes);
    return bytes;
}

long gCues = 0;
void Count(FMUSIC_MODULE*, unsigned char) { ++gCues; }

// This is the whole process's CPU time, so work on any thread counts.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void Measure(const char* name, const std::vector<uint8_t>& bytes, int seconds) {
    namespace fmt = platform::fmod3::testing;
    fmt::UseOutput(fmt::Output::Manual);
    FSOUND_Init(44100, 32, 0);
    FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(bytes.data()), 0, int(bytes.size()),
                                            FSOUND_LOADMEMORY, nullptr, 0);
    if (song == nullptr) {
        std::printf("%s: not a module\n", name);
        FSOUND_Close();
        return;
    }
    gCues = 0;
    FMUSIC_SetZxxCallback(song, Count);
    FMUSIC_PlaySong(song);
    // The 500 ms warm-up is mixed before the clocks start and is not counted.
    fmt::Advance(500);  // warm-up
    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // Steps of 100 ms: 60 seconds of music gives 600 calls.
    for (int i = 0; i < seconds * 10; ++i) fmt::Advance(100);
    const double cpu = CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // For example, 0.6 s of CPU for 60 s of music prints 10 ms per second of music, which is 1% of
    // one core.
    std::printf("%s: %d s of music mixed in %.3f s CPU (%.3f s wall): %.2f ms CPU per second of music "
                "(%.2f%% of one core), %ld cues\n",
                name, seconds, cpu, wall, 1000.0 * cpu / seconds, 100.0 * cpu / seconds, gCues);
    FSOUND_Close();
}

}  // namespace

int main(int argc, char** argv) {
    // The value is held at 1 or more, so the per-second divisions never divide by zero.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    Measure("generated 8-channel module", BusyModule(), seconds);
    return 0;
}
