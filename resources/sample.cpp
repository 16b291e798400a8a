/*
 * Marks every channel place free on construction; teardown stops each channel still in use, then
 * frees the sample.
 */
#include "resources/sample.h"

dru_cSample::dru_cSample() {
    for (int32_t& c : channels) c = -1;
}

dru_cSample::~dru_cSample() {
    for (int32_t& c : channels) {
        if (c == -1) continue;
        FSOUND_StopSound(c);
        c = -1;
    }
    if (handle != nullptr) {
        FSOUND_Sample_Free(handle);
        handle = nullptr;
    }
    name.clear();
}
