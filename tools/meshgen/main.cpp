// meshgen: writes the constant vertex table of one compiled-in model.
//   meshgen <model> <output>   the table of <model> (the stem of its routine file)
//   meshgen --list             the models it knows
#include <cstdio>
#include <cstring>

#include "tools/meshgen/mesh.h"

using namespace tools::meshgen;

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Generator& g : Generators()) std::printf("%s\n", g.name.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: meshgen <model> <output> | --list\n");
        return 2;
    }
    for (const Generator& g : Generators()) {
        if (g.name != argv[1]) continue;
        if (!WriteTable(argv[2], g.name, Flatten(g.build()))) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "meshgen: no model named %s\n", argv[1]);
    return 1;
}
