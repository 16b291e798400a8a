// meshgen: writes the constant vertex table of one compiled-in model.
//   meshgen <model> <output>           the table of <model> (the stem of its routine file)
//   meshgen --list                     the models it knows
//   meshgen --refit <model> <output>   runs the long fit a model's shape starts from
//                                      afresh and writes its result, the generated
//                                      file the model includes (for the machine object,
//                                      tools/meshgen/machine_object_fit.inc)
#include <cstdio>
#include <cstring>

#include "tools/meshgen/mesh.h"

using namespace tools::meshgen;

namespace {

const Generator* Find(const char* name) {
    for (const Generator& g : Generators())
        if (g.name == name) return &g;
    std::fprintf(stderr, "meshgen: no model named %s\n", name);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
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
        if (!g->refit(argv[3])) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: meshgen <model> <output> | --list | --refit <model> <output>\n");
        return 2;
    }
    const Generator* g = Find(argv[1]);
    if (!g) return 1;
    if (!WriteTable(argv[2], g->name, Flatten(g->build()))) {
        std::fprintf(stderr, "meshgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
