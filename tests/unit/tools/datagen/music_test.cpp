// The module as libopenmpt plays it at the sound layer's rate: its length
// and tempo, the Z cues on the rows of the cue plan, every row on the grid of
// 8 rows a second, sections that begin with their scenes, and sound in every
// scene until the demo's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

// libopenmpt: the same library the demo's sound layer plays the module with.
#include <libopenmpt/libopenmpt.h>

#include "tests/unit/tools/datagen/data_file.h"

namespace testsupport {
namespace {

using Module = std::unique_ptr<openmpt_module, void (*)(openmpt_module*)>;

Module LoadModule() {
    static std::vector<uint8_t> bytes = EntryBytes("veltrane.oxm");
    return Module(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr),
                  openmpt_module_destroy);
}

std::string Command(openmpt_module* m, int pattern, int row, int channel, int which) {
    const char* text = openmpt_module_format_pattern_row_channel_command(m, pattern, row, channel, which);
    std::string out = text ? text : "";
    openmpt_free_string(text);
    return out;
}

constexpr int kRowsPerSecond = 8;
// The rate the demo's sound layer mixes at.
constexpr int kRate = 44100;

struct Cue {
    int row;  // counted from the module's start, as played
    int channel;
};

// Every Z effect in play order, with the row it is played on.
std::vector<Cue> ReadCues(openmpt_module* m) {
    std::vector<Cue> cues;
    const int channels = openmpt_module_get_num_channels(m);
    int played = 0;
    for (int order = 0; order < openmpt_module_get_num_orders(m); ++order) {
        const int pattern = openmpt_module_get_order_pattern(m, order);
        const int rows = openmpt_module_get_pattern_num_rows(m, pattern);
        for (int row = 0; row < rows; ++row)
            for (int ch = 0; ch < channels; ++ch)
                if (Command(m, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT) == "Z")
                    cues.push_back({played + row, ch});
        played += rows;
    }
    return cues;
}

// One pass of the module rendered as the sound layer renders it: at 44100
// Hz, where each tick is a whole number of frames. Row starts are found to
// within a few frames; loudness is kept per 10 ms window.
struct Render {
    std::vector<double> rowStart;    // seconds, per row played
    std::vector<double> windowPower;  // mean square of the mono mix, per 10 ms

    double Rms(double from, double to) const {
        const size_t a = static_cast<size_t>(from * 100), b = std::min(windowPower.size(), static_cast<size_t>(to * 100));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += windowPower[i];
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    }
};

const Render& Rendered() {
    static const Render render = [] {
        Render r;
        Module m = LoadModule();
        if (m == nullptr) return r;
        // Small blocks place a row start within 8 frames (0.2 ms): a row
        // becomes current in the block where its first tick is mixed.
        constexpr int kBlock = 8;
        constexpr int kWindow = kRate / 100;
        float block[2 * kBlock];
        long frame = 0;
        int lastOrder = -1, lastRow = -1, firstRowOfOrder = 0, orderRows = 0;
        double power = 0;
        size_t n;
        while ((n = openmpt_module_read_interleaved_float_stereo(m.get(), kRate, kBlock, block)) > 0) {
            const int order = openmpt_module_get_current_order(m.get());
            const int row = openmpt_module_get_current_row(m.get());
            // Past the last row a module that does not loop shows its first
            // row again while the last ticks ring out: one pass is done.
            if (order < lastOrder) break;
            if (order != lastOrder) {
                firstRowOfOrder += orderRows;
                orderRows = openmpt_module_get_pattern_num_rows(
                    m.get(), openmpt_module_get_order_pattern(m.get(), order));
            }
            if (order != lastOrder || row != lastRow) {
                r.rowStart.resize(static_cast<size_t>(firstRowOfOrder + row + 1), -1.0);
                r.rowStart[static_cast<size_t>(firstRowOfOrder + row)] = static_cast<double>(frame) / kRate;
            }
            lastOrder = order;
            lastRow = row;
            for (size_t i = 0; i < n; ++i) {
                const double mono = 0.5 * (block[2 * i] + block[2 * i + 1]);
                power += mono * mono;
                if (++frame % kWindow == 0) {
                    r.windowPower.push_back(power / kWindow);
                    power = 0;
                }
            }
        }
        return r;
    }();
    return render;
}

TEST(DataMusic, LoadsAndLastsPastTheDemosEndAtEightRowsASecond) {
    Module m = LoadModule();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(openmpt_module_get_duration_seconds(m.get()), 227.1);
    EXPECT_EQ(openmpt_module_get_current_speed(m.get()), 6);
    EXPECT_EQ(openmpt_module_get_current_tempo(m.get()), 120);
}

TEST(DataMusic, ZEffectsOnOneNotelessChannelGiveTheCuePlan) {
    Module m = LoadModule();
    ASSERT_NE(m, nullptr);
    const std::vector<Cue> cues = ReadCues(m.get());
    const std::vector<double>& plan = CuePlan();
    ASSERT_EQ(cues.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(cues[i].row, std::lround(plan[i] * kRowsPerSecond)) << "cue " << i + 1;
        EXPECT_EQ(cues[i].channel, cues[0].channel) << "cue " << i + 1;
    }
    // The cue channel plays nothing.
    const int channel = cues[0].channel;
    for (int order = 0; order < openmpt_module_get_num_orders(m.get()); ++order) {
        const int pattern = openmpt_module_get_order_pattern(m.get(), order);
        for (int row = 0; row < openmpt_module_get_pattern_num_rows(m.get(), pattern); ++row)
            ASSERT_EQ(openmpt_module_get_pattern_row_channel_command(m.get(), pattern, row, channel,
                                                                      OPENMPT_MODULE_COMMAND_NOTE),
                      0)
                << "order " << order << " row " << row;
    }
}

// Played at the layer's rate, every row starts on the grid of 8 rows a
// second: at a steady tempo 120 the whole-frame ticks would gain 0.1 ms a row
// and a tenth of a second by 2:14.
TEST(DataMusic, EveryRowStartsOnTheGridAsPlayed) {
    const Render& r = Rendered();
    ASSERT_GE(r.rowStart.size(), 227u * kRowsPerSecond);
    for (size_t row = 0; row < r.rowStart.size(); ++row) {
        ASSERT_GE(r.rowStart[row], 0.0) << "row " << row << " never played";
        ASSERT_NEAR(r.rowStart[row], static_cast<double>(row) / kRowsPerSecond, 0.0015) << "row " << row;
    }
}

// Each section's downbeat, the row at or just before a scene change, sounds
// within 10 ms of the cut; the last one, where the music stops, at 3:47.
TEST(DataMusic, SectionsBeginWithTheirScenes) {
    const Render& r = Rendered();
    const double cuts[] = {13.007, 28.009, 41.0, 53.006, 66.009, 95.006, 115.005, 134.0, 227.0};
    for (double cut : cuts) {
        const size_t row = static_cast<size_t>(std::floor(cut * kRowsPerSecond));
        ASSERT_LT(row, r.rowStart.size());
        EXPECT_NEAR(r.rowStart[row], cut, 0.010) << "scene change at " << cut << " s";
    }
}

// Rendered, every scene has music under it, the music lasts until 3:47 and
// is over after it.
TEST(DataMusic, PlaysThroughEverySceneAndEndsWithTheDemo) {
    const Render& r = Rendered();
    const double scenes[] = {0.0, 13.007, 28.009, 41.0, 53.006, 66.009, 95.006, 115.005, 134.0, 226.0};
    for (size_t i = 0; i + 1 < sizeof scenes / sizeof scenes[0]; ++i)
        EXPECT_GT(r.Rms(scenes[i], scenes[i + 1]), 0.02) << "scene from " << scenes[i] << " s";
    // The last fading notes are still heard in the demo's last 0.1 s.
    EXPECT_GT(r.Rms(226.9, 226.99), 0.001);
    EXPECT_LT(r.Rms(227.05, 228.0), 0.002);
}

}  // namespace
}  // namespace testsupport
