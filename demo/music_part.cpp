#include "demo/music_part.h"

#include "demo/globals.h"
#include "demo/sync.h"
#include "kernel/demo_kernel.h"
#include "platform/win32/win32.h"

bool MusicInit(uint32_t, uint32_t) {
    if (!demoMusic.Load("veltrane.oxm", dataArchive)) {
        MessageBoxA(nullptr, "Can't initialize music system", "ERROR", MB_OK);
        return false;
    }
    // Positions a stream at the script's start; a module ignores it.
    if (dru_cKernel::GetInstance() != nullptr)
        demoMusic.SetTime(static_cast<int32_t>(dru_cDemoKernel::ToMilliseconds(
            startPosition.minutes, startPosition.seconds, startPosition.milliseconds)));
    // Registered even for a stream, where song is null and nothing is ever
    // counted.
    FMUSIC_SetZxxCallback(demoMusic.song, SyncCallback);
    return true;
}

bool MusicRun(float) {
    demoMusic.Play();
    return true;
}

void MusicDeinit() { demoMusic.Shutdown(); }

// The sound library's thread, or on its silent output the main thread
// inside the free at the end. The count grows first, whether or not a
// kernel exists; the title is formed on the stack and handed to the kernel,
// whose window layer applies it on the main thread. Nothing here allocates.
void SyncCallback(FMUSIC_MODULE*, unsigned char) {
    const uint32_t count = syncCount.fetch_add(1, std::memory_order_relaxed) + 1;
    dru_cKernel* kernel = dru_cKernel::GetInstance();
    // The clock belongs to the demo kernel; a bare display kernel has none.
    auto* demoKernel = dynamic_cast<dru_cDemoKernel*>(kernel);
    if (demoKernel == nullptr) return;
    const uint32_t t = demoKernel->time.load(std::memory_order_relaxed);
    char title[demo::kSyncTitleSize];
    demo::FormatSyncTitle(title, static_cast<int32_t>(count), t);
    demoKernel->SetWindowTitle(title);
}
