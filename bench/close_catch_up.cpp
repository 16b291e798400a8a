// How long FSOUND_Close takes while the silent output catches up after a
// long stall: the output is an hour behind its clock, mixing a module with
// a cue on every row, when the close is called. Prints the median and the
// largest wait over the rounds, and the music mixed after the close was
// asked. Run it beside busy loops on the same cores to see a loaded machine.
// Usage: bench_close_catch_up [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/fmod3/fmod.h"
#include "platform/fmod3/testing.h"
#include "tools/xm/xm_writer.h"

namespace {

namespace fmt = platform::fmod3::testing;
using namespace tools::xm;

std::vector<uint8_t> CueOnEveryRow() {
    Module m;
    m.name = "bench";
    m.channels = 2;
    m.speed = 1;
    m.bpm = 255;
    Instrument inst;
    inst.hasSample = true;
    inst.sample.loop = Loop::Forward;
    inst.sample.loopLength = 64;
    for (int i = 0; i < 64; ++i) inst.sample.pcm16.push_back(int16_t(i * 300 - 9600));
    m.instruments.push_back(inst);
    Pattern p(64, 2);
    p.At(0, 0, 2) = Cell{Note(0, 4), 1, 0, 0, 0};
    for (int row = 0; row < 64; ++row) p.At(row, 1, 2) = Cell{0, 0, 0, EffectCode('Z'), uint8_t(row)};
    m.patterns = {p};
    m.orders = {0};
    std::vector<uint8_t> bytes;
    Write(m, bytes);
    return bytes;
}

void Count(FMUSIC_MODULE*, unsigned char) {}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::vector<uint8_t> module = CueOnEveryRow();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<double> waits, after;
    for (int r = 0; r < rounds; ++r) {
        fmt::UseOutput(fmt::Output::Silent);
        if (!FSOUND_Init(44100, 32, 0)) return 1;
        FMUSIC_MODULE* song = FMUSIC_LoadSongEx(reinterpret_cast<const char*>(module.data()), 0,
                                                int(module.size()), FSOUND_LOADMEMORY, nullptr, 0);
        FMUSIC_SetZxxCallback(song, Count);
        FMUSIC_PlaySong(song);
        const uint64_t from = fmt::FramesMixed();
        fmt::AdvanceSilentClock(3600 * 1000);
        // The catch-up under way: a second of music mixed in the burst.
        while (fmt::FramesMixed() < from + 44100) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const uint64_t atClose = fmt::FramesMixed();
        const auto t0 = std::chrono::steady_clock::now();
        FSOUND_Close();
        waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        after.push_back(double(fmt::FramesMixed() - atClose) / 44100);
        fmt::Reset();
    }
    std::sort(waits.begin(), waits.end());
    std::sort(after.begin(), after.end());
    std::printf("FSOUND_Close during a catch-up, %d rounds: median %.2f ms, max %.2f ms; "
                "music mixed after the close: median %.2f s, max %.2f s\n",
                rounds, waits[waits.size() / 2], waits.back(), after[after.size() / 2], after.back());
    return 0;
}
