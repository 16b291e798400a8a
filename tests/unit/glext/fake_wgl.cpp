/*
 * Defines wglGetCurrentDC and wglGetProcAddress over one shared FakeWgl record, which a test
 * scripts through fakeWgl() and clears with resetFakeWgl(). Each wglGetProcAddress call appends
 * the name to `lookups`, resolves it through Resolve, and appends the answer to `results`, so the
 * two vectors stay index-aligned. The helpers then split that log at the first ARB string look-up,
 * or search it backwards for a name's latest answer.
 */
#include "tests/unit/glext/fake_wgl.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {

namespace {
FakeWgl g_wgl;

const char* WINAPI ArbExtensionsString(HDC dc) {
    g_wgl.arbStringDcs.push_back(dc);
    return g_wgl.arbString;
}

const char* WINAPI ExtExtensionsString() { return g_wgl.extString; }

template <typename F>
PROC AsProc(F function) {
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}

// The two string functions are checked first, so `missing` and `missingOnce` never apply to them.
// Any other name that is not scripted to fail gets an address built from the log length.
PROC Resolve(const std::string& name) {
    if (name == "wglGetExtensionsStringARB")
        return g_wgl.arbStringFunction ? AsProc(&ArbExtensionsString) : nullptr;
    if (name == "wglGetExtensionsStringEXT")
        return g_wgl.extStringFunction ? AsProc(&ExtExtensionsString) : nullptr;
    if (g_wgl.missing.count(name) != 0) return nullptr;
    auto once = g_wgl.missingOnce.find(name);
    // The current name is already in `lookups`, so the count includes this look-up. With {"glFoo",
    // 2}, the second look-up counts 2 and fails, while the first and third resolve.
    if (once != g_wgl.missingOnce.end() &&
        std::count(g_wgl.lookups.begin(), g_wgl.lookups.end(), name) == once->second)
        return nullptr;
    // A distinct address per look-up, so a test can tell which look-up a
    // pointer came from. Never called.
    return reinterpret_cast<PROC>(static_cast<uintptr_t>(0x100000 + 0x10 * g_wgl.lookups.size()));
}

// Returns the log's size when the ARB string function was never asked for, so the whole log then
// counts as the GL phase and the WGL phase is empty.
size_t WglPhaseStart() {
    auto it = std::find(g_wgl.lookups.begin(), g_wgl.lookups.end(), "wglGetExtensionsStringARB");
    return static_cast<size_t>(it - g_wgl.lookups.begin());
}
}  // namespace

FakeWgl& fakeWgl() { return g_wgl; }
void resetFakeWgl() { g_wgl = FakeWgl{}; }

std::vector<std::string> glPhaseLookups() {
    return {g_wgl.lookups.begin(), g_wgl.lookups.begin() + WglPhaseStart()};
}

std::vector<std::string> wglPhaseLookups() {
    return {g_wgl.lookups.begin() + WglPhaseStart(), g_wgl.lookups.end()};
}

// Scans from the end so the latest of repeated look-ups wins. This relies on `results[i]`
// answering `lookups[i]`.
PROC lastResultFor(const std::string& name) {
    for (size_t i = g_wgl.lookups.size(); i-- > 0;)
        if (g_wgl.lookups[i] == name) return g_wgl.results[i];
    return nullptr;
}

}  // namespace testsupport

HDC wglGetCurrentDC() { return testsupport::g_wgl.currentDc; }

// The name is logged before Resolve runs, which is what makes the first look-up get 0x100000 +
// 0x10 * 1.
PROC wglGetProcAddress(LPCSTR name) {
    using testsupport::g_wgl;
    g_wgl.lookups.push_back(name);
    PROC result = testsupport::Resolve(name);
    g_wgl.results.push_back(result);
    return result;
}
