#pragma once
// The benchmarks' timer: the monotonic clock, and the time since a start
// point in the unit a figure is printed in.

#include <chrono>

namespace testsupport {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace testsupport
