#pragma once
// Comparing read-back pixels: the software rasteriser's blending and
// filtering round differently from exact arithmetic, so colours are judged
// within a tolerance.

#include <cstdint>
#include <cstdlib>

namespace testsupport {

// Whether the red, green and blue of `a` and `b` each differ by at most
// `tolerance` levels.
inline bool Near(const uint8_t* a, const uint8_t* b, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

}  // namespace testsupport
