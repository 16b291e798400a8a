#pragma once
// dru_cSample: a sound sample owned by the music player, with the channels
// it plays on. Only its teardown is used: it stops those channels and frees
// the sample.

#include <cstdint>
#include <string>

#include "platform/fmod3/fmod.h"

class dru_cSample {
public:
    static constexpr int kChannels = 8;

    dru_cSample();
    dru_cSample(const dru_cSample&) = delete;
    dru_cSample& operator=(const dru_cSample&) = delete;
    virtual ~dru_cSample();

    FSOUND_SAMPLE* handle = nullptr;
    std::string name;
    int32_t channels[kChannels];  // -1: a free place
};
