// Cost per call of the two animated meshes' per-frame updates: the wave
// mesh (762 vertices) and the morph mesh (146 vertices), as the desert and
// morph scenes call them once per frame.
// Usage: bench_demo_meshes [calls]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "demo/morph_mesh.h"
#include "demo/wave_mesh.h"

namespace {

template <typename F>
double NanosecondsPerCall(long calls, F call) {
    for (long i = 0; i < calls / 10; ++i) call();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i) call();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
    const long calls = argc > 1 ? std::atol(argv[1]) : 20000;
    double wave = NanosecondsPerCall(calls, [] {
        WaveMesh(2286, waveBaseVertices, waveVertices, 2, 0, 2, 20, 0, 20, 5, 0, 5);
    });
    double morph = NanosecondsPerCall(
        calls, [] { MorphMesh(438, morphShapeA, morphShapeB, morphVertices, 50); });
    // Keep the results observable so the calls are not optimised away.
    std::printf("wave mesh update: %.0f ns per call (762 vertices, last x %.3f)\n", wave,
                waveVertices[2283]);
    std::printf("morph mesh update: %.0f ns per call (146 vertices, last x %.3f)\n", morph,
                morphVertices[435]);
    return 0;
}
