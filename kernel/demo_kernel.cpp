#include "kernel/demo_kernel.h"

#include <new>

namespace {

// Both stamps 0 mean "not started" for a part and "disarmed" for the clock.
// A tick count that reads 0 (at boot, or when it wraps after 49.7 days) is
// stamped as 1 so that a running part is never taken for one not started;
// the millisecond moves from one step to the next and is not lost.
uint32_t Stamp() {
    const uint32_t now = GetTickCount();
    return now == 0 ? 1 : now;
}

}  // namespace

dru_cDemoKernel::dru_cDemoKernel() { SetFrameRate(60); }

dru_cDemoKernel::~dru_cDemoKernel() { RemoveAllParts(); }

void dru_cDemoKernel::SetFrameRate(uint32_t fps) {
    frameRate = fps;
    framePeriod = fps == 0 ? 1000.0f : 1000.0f / static_cast<float>(fps);
}

bool dru_cDemoKernel::AddPart(const dru_cPart* record, bool afterLast) {
    totalTime = 0;
    uint32_t lastEnd[3] = {0, 0, 0};
    for (uint32_t i = 0; i < parts.count; ++i) {
        const dru_cPart* q = parts.items[i];
        if (q == nullptr) continue;
        const uint32_t e = ToMilliseconds(q->endMinutes, q->endSeconds, q->endMilliseconds);
        // Strict: among parts ending together, the first added gives lastEnd.
        if (e > totalTime) {
            totalTime = e;
            lastEnd[0] = q->endMinutes;
            lastEnd[1] = q->endSeconds;
            lastEnd[2] = q->endMilliseconds;
        }
    }

    if (record == nullptr) return false;
    dru_cPart* copy = new (std::nothrow) dru_cPart(
        record->init, record->run, record->deinit, record->startMinutes, record->startSeconds,
        record->startMilliseconds, record->endMinutes, record->endSeconds,
        record->endMilliseconds);
    if (copy == nullptr) return false;
    if (!parts.Add(copy, true)) {
        delete copy;
        return false;
    }

    if (afterLast) {
        // Member by member, without carry: the triples are not normalised.
        copy->startMinutes += lastEnd[0];
        copy->startSeconds += lastEnd[1];
        copy->startMilliseconds += lastEnd[2];
        copy->endMinutes += lastEnd[0];
        copy->endSeconds += lastEnd[1];
        copy->endMilliseconds += lastEnd[2];
    }
    const uint32_t e = ToMilliseconds(copy->endMinutes, copy->endSeconds, copy->endMilliseconds);
    if (e > totalTime) totalTime = e;
    return true;
}

void dru_cDemoKernel::SetState(int32_t newState) {
    if (newState == state) return;
    const int32_t previous = state;
    state = newState;
    // Resuming from a pause keeps the clock and every part as they were.
    if (previous == Paused) return;

    previousTick = 0;
    currentTick = 0;
    if (newState == Stopped) {
        time = 0;
        return;
    }
    for (uint32_t i = 0; i < parts.count; ++i) {
        dru_cPart* p = parts.items[i];
        if (p == nullptr) continue;
        p->previousTick = 0;
        p->currentTick = 0;
    }
}

void dru_cDemoKernel::RemoveAllParts() {
    for (uint32_t i = 0; i < parts.count; ++i) {
        dru_cPart* p = parts.items[i];
        if (p == nullptr || !p->running || p->deinit == nullptr) continue;
        p->deinit();
        p->running = false;
    }
    // The active lists borrow from `parts`: empty them too, so that no list
    // is left holding records about to be deleted.
    currentActive.RemoveAll();
    previousActive.RemoveAll();
    parts.RemoveAll();
}

bool dru_cDemoKernel::CollectActiveParts(uint32_t t, dru_cPtrArray<dru_cPart>& list) {
    bool ok = true;
    list.RemoveAll();
    for (uint32_t i = 0; i < parts.count; ++i) {
        dru_cPart* p = parts.items[i];
        if (p == nullptr) continue;
        const uint32_t s = ToMilliseconds(p->startMinutes, p->startSeconds, p->startMilliseconds);
        const uint32_t e = ToMilliseconds(p->endMinutes, p->endSeconds, p->endMilliseconds);
        if (!(s <= t && t < e)) continue;

        if (p->previousTick == 0 && p->currentTick == 0) {
            const uint32_t now = Stamp();
            p->previousTick = now;
            p->currentTick = now;
            p->startTime = s;
            p->endTime = e;
            p->running = true;
            // A failed start is left out of this frame only; from the next
            // frame on the part runs without a second init.
            if (p->init != nullptr && !p->init(s, e)) continue;
        }
        if (!list.Add(p, false)) ok = false;
    }
    // Arm the clock after the init calls of this frame, so that loading time
    // at the start of the script is not counted.
    if (previousTick == 0 && currentTick == 0) {
        const uint32_t now = Stamp();
        previousTick = now;
        currentTick = now;
    }
    return ok;
}

float dru_cDemoKernel::StepFor(dru_cPart& part) {
    part.previousTick = part.currentTick;
    part.currentTick = Stamp();
    if (state == Paused) return 0.0f;
    const uint32_t d = part.currentTick - part.previousTick;  // wraps correctly
    if (d == 0) return 1.0f;
    return static_cast<float>(d) / framePeriod;
}

void dru_cDemoKernel::RunActiveParts() {
    for (uint32_t i = 0; i < currentActive.count; ++i) {
        dru_cPart* p = currentActive.items[i];
        if (p == nullptr || !p->running || p->run == nullptr) continue;
        const float step = StepFor(*p);
        p->running = p->run(step);
        if (!p->running) {
            // Ended at once; started afresh next frame if still in its window.
            p->previousTick = 0;
            p->currentTick = 0;
            if (p->deinit != nullptr) p->deinit();
        }
    }
}

void dru_cDemoKernel::AdvanceClock() {
    if (state == Stopped) return;
    if (previousTick == 0 && currentTick == 0) return;  // disarmed this frame
    previousTick = currentTick;
    currentTick = Stamp();
    if (state != Paused) time = time + (currentTick - previousTick);
}

void dru_cDemoKernel::EndDroppedParts() {
    for (uint32_t i = 0; i < previousActive.count; ++i) {
        dru_cPart* p = previousActive.items[i];
        if (p == nullptr || !p->running) continue;
        bool stillActive = false;
        for (uint32_t j = 0; j < currentActive.count && !stillActive; ++j)
            stillActive = currentActive.items[j] == p;
        if (stillActive || p->deinit == nullptr) continue;
        p->deinit();
        p->running = false;
    }
}

void dru_cDemoKernel::Render() {
    dru_cKernel::Render();
    if (state == Stopped) return;

    previousActive.RemoveAll();
    for (uint32_t i = 0; i < currentActive.count; ++i)
        if (currentActive.items[i] != nullptr) previousActive.Add(currentActive.items[i], false);

    // Selection uses the clock as the previous frame advanced it.
    if (!CollectActiveParts(time, currentActive)) return;

    if (currentActive.count != 0) {
        RunActiveParts();
    } else if (time >= totalTime) {
        // The script has run out.
        if (state == Looping) {
            SetState(Stopped);
            SetState(Looping);
        } else {
            SetState(Stopped);
        }
    }
    AdvanceClock();
    EndDroppedParts();
}
