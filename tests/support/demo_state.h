#pragma once
// The demo's shared state as tests see it: the globals the scenes carry from
// one to the next, put back to where the program starts them, and the scene
// textures that hold a picture at a given moment.

#include <set>
#include <string>

namespace testsupport {

// Everything a scene or the script leaves behind, back to its start value:
// every scene texture freed, the data archive closed and unpublished, the cue
// counter, the quit flag, the animation values, the credits scroll, the morph
// and wave meshes and the runtime random sequence. Call it while the test's
// GL context (if any) is still current, so texture names are deleted rather
// than only forgotten.
void ResetDemoState();

// Frees every scene texture and nothing else: for a test that goes on using
// the published archive.
void FreeSceneTextures();

// The names (as kSceneTextures gives them) of the scene textures holding
// pixels or a GL texture name.
std::set<std::string> TexturesHeld();

}  // namespace testsupport
