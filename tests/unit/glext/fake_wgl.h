#pragma once
// Test doubles of the two WGL calls the extension loader makes, so that its
// look-ups can be scripted and recorded without a window or a driver.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace testsupport {

struct FakeWgl {
    HDC currentDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x5d));
    // Whether wglGetProcAddress answers the two extension-string functions,
    // and what each of them returns.
    bool arbStringFunction = true;
    bool extStringFunction = true;
    const char* arbString = "";
    const char* extString = "";
    // Names that are never resolved, and names whose n-th look-up (from 1)
    // alone fails.
    std::set<std::string> missing;
    std::map<std::string, int> missingOnce;

    // Every name asked for, in order, and what each look-up answered.
    std::vector<std::string> lookups;
    std::vector<PROC> results;
    // The device contexts the ARB string function was called with.
    std::vector<HDC> arbStringDcs;
};

FakeWgl& fakeWgl();
void resetFakeWgl();

// The look-ups made before ExtInitWGL started (the GL loaders) and from its
// start on (string functions and WGL loaders).
std::vector<std::string> glPhaseLookups();
std::vector<std::string> wglPhaseLookups();

// What the last look-up of `name` answered; null when there was none.
PROC lastResultFor(const std::string& name);

}  // namespace testsupport
