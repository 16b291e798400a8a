#pragma once
// dru_cDemoKernel: the display kernel with a timeline. Keeps owned copies of
// the script's part records, runs a millisecond demo clock from the system
// tick count, and in every frame starts, runs and ends the parts whose time
// window holds the clock.

#include <atomic>
#include <cstdint>

#include "kernel/kernel.h"
#include "kernel/part.h"
#include "kernel/ptr_array.h"

class dru_cDemoKernel : public dru_cKernel {
public:
    enum : int32_t { Stopped = 0, Paused = 1, Playing = 2, Looping = 3 };

    dru_cDemoKernel();
    ~dru_cDemoKernel() override;

    void Render() override;

    void SetFrameRate(uint32_t fps);
    bool AddPart(const dru_cPart* record, bool afterLast);
    void SetState(int32_t newState);
    bool IsPlaying() const { return state != Stopped; }
    void RemoveAllParts();
    bool CollectActiveParts(uint32_t t, dru_cPtrArray<dru_cPart>& list);

    // Static: it reads no state, and callers reach it without a down-cast.
    static uint32_t ToMilliseconds(uint32_t minutes, uint32_t seconds, uint32_t milliseconds) {
        return minutes * 60000u + seconds * 1000u + milliseconds;
    }

    float framePeriod = 1000.0f;
    uint32_t frameRate = 0;
    // The demo clock in milliseconds. The script sets it, frames advance it,
    // the music's synchronisation callback reads it, on the sound library's
    // thread or the main thread inside one of its calls.
    std::atomic<uint32_t> time{0};
    uint32_t totalTime = 0;
    uint32_t previousTick = 0;
    uint32_t currentTick = 0;
    int32_t state = Stopped;
    dru_cPtrArray<dru_cPart> parts;
    dru_cPtrArray<dru_cPart> previousActive;
    dru_cPtrArray<dru_cPart> currentActive;

private:
    float StepFor(dru_cPart& part);
    void RunActiveParts();
    void AdvanceClock();
    void EndDroppedParts();
};
