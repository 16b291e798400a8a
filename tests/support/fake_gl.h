#pragma once
// A recording stand-in for libGL and libGLU, linked into call-sequence tests
// instead of the real libraries. Every call is appended to a log with its
// arguments widened to double (pointers as their address), so a test can
// compare the exact sequence a routine issues.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct GlCall {
    std::string name;
    std::vector<double> args;
    bool operator==(const GlCall& o) const { return name == o.name && args == o.args; }
};

struct FakeGlState {
    std::vector<GlCall> calls;
    // What glGetString answers, by name (GL_VERSION ...); null when unset.
    const char* vendor = "fake";
    const char* renderer = "fake";
    const char* version = "1.1";
    const char* extensions = "";
    uint32_t nextTexture = 1;
    uint32_t nextList = 1;
    // Every glGetDoublev/glGetIntegerv/glGetFloatv query answers zeros,
    // except the viewport, which answers this.
    int viewport[4] = {0, 0, 640, 480};
};

// The fake's one state: reset before each test.
FakeGlState& FakeGl();
void ResetFakeGl();

// The calls whose name is one of `names` (or all calls when empty).
std::vector<GlCall> FakeGlCalls(const std::vector<std::string>& names = {});

}  // namespace testsupport
