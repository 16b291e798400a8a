/*
 * Puts the demo's global state back to its start values and reports which scene textures still
 * hold a picture, walking the shared kSceneTextures table for both the freeing and the report.
 */
#include "tests/support/demo_state.h"

#include <algorithm>
#include <iterator>

#include "demo/globals.h"
#include "demo/morph_mesh.h"
#include "demo/runtime_rand.h"
#include "demo/scene_common.h"
#include "demo/scene_end.h"
#include "demo/script.h"
#include "demo/sync.h"
#include "demo/wave_mesh.h"

namespace testsupport {

void ResetDemoState() {
    // Textures go first, while the archive is still open and the caller's GL context, if any, is
    // current.
    FreeSceneTextures();
    demoArchive.Close();
    dataArchive = nullptr;
    syncCount = 0;
    quitFlag = 0;
    spinX = spinY = spinZ = 0.0f;
    pulsePhase = 0.0;
    pulse = 0.0f;
    helixPhase = 0.0f;
    // The greeting camera starts at -500, not zero, matching the value the program begins with.
    greetCamera = -500.0f;
    creditsScroll = 0.0f;
    morphRange = morphFactor = morphPhase = 0.0f;
    std::fill(std::begin(morphVertices), std::end(morphVertices), 0.0);
    std::fill(std::begin(wavePhase), std::end(wavePhase), 0.0f);
    std::fill(std::begin(waveLastVertex), std::end(waveLastVertex), 0.0);
    std::fill(std::begin(waveVertices), std::end(waveVertices), 0.0);
    demo::ResetRuntimeRand();
}

void FreeSceneTextures() {
    for (const auto& t : demo::kSceneTextures) t.texture->Free();
}

std::set<std::string> TexturesHeld() {
    std::set<std::string> held;
    for (const auto& t : demo::kSceneTextures)
        if (t.texture->GetPixels() != nullptr || t.texture->GetName() != dru_cTexture::kNoName)
            held.insert(t.name);
    return held;
}

}  // namespace testsupport
