#pragma once
// dru_cPart: one record of the demo's script. Three plain-function
// callbacks, a time window as two (minutes, seconds, milliseconds) triples,
// and the scheduler's bookkeeping, which the demo kernel clears when the
// record is added.

#include <cstdint>

typedef bool (*dru_tPartInit)(uint32_t startTime, uint32_t endTime);
typedef bool (*dru_tPartRun)(float step);
typedef void (*dru_tPartDeinit)();

struct dru_cPart {
    dru_tPartInit init = nullptr;
    dru_tPartRun run = nullptr;
    dru_tPartDeinit deinit = nullptr;
    uint32_t startMinutes = 0;
    uint32_t startSeconds = 0;
    uint32_t startMilliseconds = 0;
    uint32_t endMinutes = 0;
    uint32_t endSeconds = 0;
    uint32_t endMilliseconds = 0;

    // Scheduler bookkeeping. Both tick stamps 0 means "not started".
    bool running = false;
    uint32_t previousTick = 0;
    uint32_t currentTick = 0;
    uint32_t startTime = 0;
    uint32_t endTime = 0;

    dru_cPart() = default;
    dru_cPart(dru_tPartInit initFn, dru_tPartRun runFn, dru_tPartDeinit deinitFn,
              uint32_t startMin, uint32_t startSec, uint32_t startMs, uint32_t endMin,
              uint32_t endSec, uint32_t endMs)
        : init(initFn),
          run(runFn),
          deinit(deinitFn),
          startMinutes(startMin),
          startSeconds(startSec),
          startMilliseconds(startMs),
          endMinutes(endMin),
          endSeconds(endSec),
          endMilliseconds(endMs) {}
};
