#include "demo/runtime_rand.h"

#include <cstdint>

namespace demo {

namespace {
struct RandState {
    uint32_t state = 1;
};
RandState g_rand;
}  // namespace

int RuntimeRand() {
    // Unsigned arithmetic wraps modulo 2^32 as the runtime's did.
    g_rand.state = g_rand.state * 214013u + 2531011u;
    return static_cast<int>((g_rand.state >> 16) & 0x7FFFu);
}

void ResetRuntimeRand() { g_rand = RandState{}; }

}  // namespace demo
