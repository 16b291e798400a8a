// The module as libopenmpt plays it: its length and tempo, the Z cues read
// from the pattern data with the times the player gives their rows, and
// sound in every scene until the demo's end.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// libopenmpt: the same library the demo's sound layer plays the module with.
#include <libopenmpt/libopenmpt.h>

#include "tests/unit/tools/datagen/data_file.h"

namespace datagen_test {
namespace {

using Module = std::unique_ptr<openmpt_module, void (*)(openmpt_module*)>;

Module loadModule() {
    static std::vector<uint8_t> bytes = EntryBytes("veltrane.oxm");
    return Module(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr),
                  openmpt_module_destroy);
}

std::string command(openmpt_module* m, int pattern, int row, int channel, int which) {
    const char* text = openmpt_module_format_pattern_row_channel_command(m, pattern, row, channel, which);
    std::string out = text ? text : "";
    openmpt_free_string(text);
    return out;
}

struct Cue {
    double seconds;
    int channel;
};

// Every Z effect in play order, with the time libopenmpt gives its row.
std::vector<Cue> readCues(openmpt_module* m) {
    std::vector<Cue> cues;
    const int channels = openmpt_module_get_num_channels(m);
    for (int order = 0; order < openmpt_module_get_num_orders(m); ++order) {
        const int pattern = openmpt_module_get_order_pattern(m, order);
        for (int row = 0; row < openmpt_module_get_pattern_num_rows(m, pattern); ++row)
            for (int ch = 0; ch < channels; ++ch)
                if (command(m, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT) == "Z")
                    cues.push_back({openmpt_module_set_position_order_row(m, order, row), ch});
    }
    return cues;
}

// The cue plan the scenes are written against (count n at index n - 1).
std::vector<double> cuePlan() {
    std::vector<double> p = {1.0, 2.5, 4.5, 6.5, 8.5, 10.5, 12.5, 14, 18, 22, 26, 29, 33, 37, 42, 47, 51, 56, 61, 66.5};
    for (int i = 0; i < 14; ++i) p.push_back(68.0 + 1.75 * i);
    for (double t : {92.0, 93.5, 96.0, 99.0, 102.0, 105.0, 108.0, 111.0, 114.0, 117.0, 119.5, 122.0, 124.5, 127.0, 131.0})
        p.push_back(t);
    return p;
}

TEST(DataMusic, LoadsAndLastsPastTheDemosEndAtEightRowsASecond) {
    Module m = loadModule();
    ASSERT_NE(m, nullptr);
    EXPECT_GE(openmpt_module_get_duration_seconds(m.get()), 227.1);
    EXPECT_EQ(openmpt_module_get_current_speed(m.get()), 6);
    EXPECT_EQ(openmpt_module_get_current_tempo(m.get()), 120);
}

TEST(DataMusic, ZEffectsOnOneNotelessChannelGiveTheCuePlan) {
    Module m = loadModule();
    ASSERT_NE(m, nullptr);
    const std::vector<Cue> cues = readCues(m.get());
    const std::vector<double> plan = cuePlan();
    ASSERT_EQ(cues.size(), plan.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_NEAR(cues[i].seconds, plan[i], 0.001) << "cue " << i + 1;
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

// What the scenes read from the count: the intro's words 2 to 6 before the
// helix at 0:13.007, count 19 before the greetings at 1:06.009, 20 to 36
// inside them (until 1:35.006), 44 to 48 inside the tunnel (1:55.005 to
// 2:14.000).
TEST(DataMusic, CueCountsFallInsideTheScenesThatReadThem) {
    Module m = loadModule();
    ASSERT_NE(m, nullptr);
    const std::vector<Cue> cues = readCues(m.get());
    ASSERT_GE(cues.size(), 48u);
    auto at = [&](int count) { return cues[static_cast<size_t>(count - 1)].seconds; };
    for (int n = 2; n <= 6; ++n) EXPECT_LT(at(n), 13.007) << n;
    EXPECT_LT(at(19), 66.009);
    for (int n = 20; n <= 36; ++n) {
        EXPECT_GE(at(n), 66.009) << n;
        EXPECT_LT(at(n), 95.006) << n;
    }
    EXPECT_GE(at(37), 95.006);
    for (int n = 44; n <= 48; ++n) {
        EXPECT_GE(at(n), 115.005) << n;
        EXPECT_LT(at(n), 134.0) << n;
    }
}

// Rendered, every scene has music under it and the music is over at 3:47.
TEST(DataMusic, PlaysThroughEverySceneAndEndsWithTheDemo) {
    Module m = loadModule();
    ASSERT_NE(m, nullptr);
    const int rate = 22050;
    std::vector<float> pcm;
    float block[4096];
    size_t n;
    while ((n = openmpt_module_read_float_mono(m.get(), rate, 4096, block)) > 0) pcm.insert(pcm.end(), block, block + n);
    auto rms = [&](double from, double to) {
        const size_t a = static_cast<size_t>(from * rate), b = std::min(pcm.size(), static_cast<size_t>(to * rate));
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += pcm[i] * pcm[i];
        return b > a ? std::sqrt(sum / (b - a)) : 0.0;
    };
    const double scenes[] = {0.0, 13.007, 28.009, 41.0, 53.006, 66.009, 95.006, 115.005, 134.0, 226.0};
    for (size_t i = 0; i + 1 < sizeof scenes / sizeof scenes[0]; ++i)
        EXPECT_GT(rms(scenes[i], scenes[i + 1]), 0.02) << "scene from " << scenes[i] << " s";
    EXPECT_LT(rms(227.05, 228.0), 0.002);
}

}  // namespace
}  // namespace datagen_test
