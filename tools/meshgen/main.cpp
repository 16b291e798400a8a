// meshgen: writes the constant vertex table of one compiled-in model.
//   meshgen <model> <output>           the table of <model> (the stem of its routine file)
//   meshgen --list                     the models it knows
//   meshgen --refit <model> <output>   runs the long fit a model's shape starts from
//                                      afresh and writes its result, the generated
//                                      file the model includes (for the machine object,
//                                      tools/meshgen/machine_object_fit.inc)
// A step that fails ends the run with "meshgen: <model>: <step>: <what went
// wrong>" and exit code 1, and no file is written; a file that cannot be
// written, with "meshgen: <model>: cannot write <path>: <the system's reason>".
//
// Testing the failure paths: with MESHGEN_FAIL_SOLVE=<n> in the environment,
// the n-th linear solve of the run (counting from 1) fails as a singular
// system's would, so a test can make any step that solves fail; with
// MESHGEN_FAIL_SETTLE=<n>, the n-th settle loop of the run (a step repeated
// until nothing is left to mend) never settles and runs out of rounds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/meshgen/mesh.h"
#include "tools/meshgen/solvers.h"

using namespace tools::meshgen;

namespace {

const Generator* Find(const char* name) {
    for (const Generator& g : Generators())
        if (g.name == name) return &g;
    std::fprintf(stderr, "meshgen: no model named %s\n", name);
    return nullptr;
}

int Failed(const Generator& g, const std::string& failure) {
    std::fprintf(stderr, "meshgen: %s: %s\n", g.name.c_str(), failure.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* n = std::getenv("MESHGEN_FAIL_SOLVE")) ForceSolveFailure(std::atol(n));
    if (const char* n = std::getenv("MESHGEN_FAIL_SETTLE")) ForceSettleFailure(std::atol(n));
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Generator& g : Generators()) std::printf("%s\n", g.name.c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--refit") == 0) {
        const Generator* g = Find(argv[2]);
        if (!g) return 1;
        if (!g->refit) {
            std::fprintf(stderr, "meshgen: model %s has no fit to run\n", argv[2]);
            return 1;
        }
        std::string failure;
        if (!g->refit(argv[3], failure)) return Failed(*g, failure);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: meshgen <model> <output> | --list | --refit <model> <output>\n");
        return 2;
    }
    const Generator* g = Find(argv[1]);
    if (!g) return 1;
    Mesh mesh;
    std::string failure;
    if (!g->build(mesh, failure)) return Failed(*g, failure);
    if (mesh.triangles.empty()) return Failed(*g, "the model has no triangles");
    if (!WriteTable(argv[2], g->name, Flatten(mesh), failure)) return Failed(*g, failure);
    return 0;
}
