#pragma once
// Reproducible incompressible bytes: what deflate cannot shrink, the same for
// the same seed on every run.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace testsupport {

inline std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

}  // namespace testsupport
