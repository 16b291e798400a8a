#include "demo/script.h"

#include "demo/globals.h"
#include "demo/music_part.h"
#include "demo/scene_chrome.h"
#include "demo/scene_desert.h"
#include "demo/scene_end.h"
#include "demo/scene_greetings.h"
#include "demo/scene_intro.h"
#include "demo/scene_machine.h"
#include "demo/scene_morph.h"
#include "demo/scene_synapses.h"
#include "demo/scene_tunnel.h"
#include "kernel/demo_kernel.h"
#include "kernel/part.h"

int32_t quitFlag = 0;

bool EndRun(float) {
    quitFlag = 1;
    return true;
}

bool InitDemoScript() {
    // The script's records carry the demo kernel's bookkeeping; a bare
    // display kernel cannot hold them.
    auto* kernel = dynamic_cast<dru_cDemoKernel*>(dru_cKernel::GetInstance());
    if (kernel == nullptr) return false;

    // Times are (minutes, seconds, milliseconds): (0, 13, 7) is 13.007 s.
    // The scenes tile 0:00.000 to 3:47.000; the music outlasts the last scene
    // by one millisecond, and the end part's far end only sets the script's
    // total time, since the quit flag ends the run at 3:47.000.
    const dru_cPart records[demo::kScriptPartCount] = {
        {MusicInit, MusicRun, MusicDeinit, 0, 0, 0, 3, 47, 1},
        {IntroInit, IntroRun, IntroDeinit, 0, 0, 0, 0, 13, 7},
        {SynapsesInit, SynapsesRun, SynapsesDeinit, 0, 13, 7, 0, 28, 9},
        {WaveSphereInit, WaveSphereRun, WaveSphereDeinit, 0, 28, 9, 0, 41, 0},
        {ChromeCubesInit, ChromeCubesRun, ChromeCubesDeinit, 0, 41, 0, 0, 53, 6},
        {MachineInit, MachineRun, MachineDeinit, 0, 53, 6, 1, 6, 9},
        {GreetingsInit, GreetingsRun, GreetingsDeinit, 1, 6, 9, 1, 35, 6},
        {MorphInit, MorphRun, MorphDeinit, 1, 35, 6, 1, 55, 5},
        {TunnelInit, TunnelRun, TunnelDeinit, 1, 55, 5, 2, 14, 0},
        {EndScrollerInit, EndScrollerRun, EndScrollerDeinit, 2, 14, 0, 3, 47, 0},
        {nullptr, EndRun, nullptr, 3, 47, 0, 10, 0, 0},
    };

    // Every record is offered even after a failed store, so the caller's
    // teardown finds all that could be stored.
    bool stored = true;
    for (const dru_cPart& record : records) stored = kernel->AddPart(&record, false) && stored;

    kernel->SetState(dru_cDemoKernel::Playing);
    kernel->time = dru_cDemoKernel::ToMilliseconds(startPosition.minutes, startPosition.seconds,
                                                   startPosition.milliseconds);
    return stored;
}
