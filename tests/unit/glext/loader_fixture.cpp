/*
 * Runs each test against a scripted wglGetProcAddress installed through the win32 layer's testing
 * seam. ResetWglScript clears the script and the seam, installs Answer, and makes kCurrentDc
 * current. The helpers read the seam's own look-up log rather than a private one. Lookups, the
 * phase split and LastResultFor all derive from that log, and the entry-point helpers read the
 * loader's pointer table.
 */
#include "tests/unit/glext/loader_fixture.h"

#include <algorithm>
#include <cstdint>

namespace testsupport {

namespace win32 = platform::win32::testing;

namespace {
WglScript g_script;

const char* WINAPI ArbExtensionsString(HDC dc) {
    g_script.arbStringDcs.push_back(dc);
    return g_script.arbString;
}

const char* WINAPI ExtExtensionsString() { return g_script.extString; }

// The seam logs a look-up after it is answered: the log holds the earlier ones.
PROC Answer(const std::string& name) {
    // The log excludes this look-up, so counts and sizes here are one less than they are after the
    // call.
    const std::vector<win32::ProcAddressLookup>& log = win32::ProcAddressLookups();
    if (name == "wglGetExtensionsStringARB")
        return g_script.arbStringFunction ? glext::AsProc(&ArbExtensionsString) : nullptr;
    if (name == "wglGetExtensionsStringEXT")
        return g_script.extStringFunction ? glext::AsProc(&ExtExtensionsString) : nullptr;
    if (g_script.missing.count(name) != 0) return nullptr;
    auto once = g_script.missingOnce.find(name);
    if (once != g_script.missingOnce.end()) {
        const auto earlier = std::count_if(log.begin(), log.end(),
                                           [&](const auto& l) { return l.name == name; });
        // `earlier + 1` is the number of this look-up, so {"glFoo", 2} fails only the second
        // look-up.
        if (earlier + 1 == once->second) return nullptr;
    }
    // The first look-up gets 0x100000, the second 0x100010, and so on.
    return reinterpret_cast<PROC>(static_cast<uintptr_t>(0x100000 + 0x10 * log.size()));
}

// Without an ARB string look-up it returns names.size(), which puts every look-up in the GL phase.
size_t WglPhaseStart(const std::vector<std::string>& names) {
    auto it = std::find(names.begin(), names.end(), "wglGetExtensionsStringARB");
    return static_cast<size_t>(it - names.begin());
}
}  // namespace

WglScript& ScriptedWgl() { return g_script; }

// The script is cleared before the seam, and the answer function and current DC are installed
// after the seam's Reset, so they survive it.
void ResetWglScript() {
    g_script = WglScript{};
    win32::Reset();
    win32::ScriptProcAddresses(Answer);
    win32::FakeCurrentDc(kCurrentDc);
}

std::vector<std::string> Lookups() {
    std::vector<std::string> names;
    for (const win32::ProcAddressLookup& l : win32::ProcAddressLookups()) names.push_back(l.name);
    return names;
}

std::vector<std::string> GlPhaseLookups() {
    const std::vector<std::string> names = Lookups();
    return {names.begin(), names.begin() + WglPhaseStart(names)};
}

std::vector<std::string> WglPhaseLookups() {
    const std::vector<std::string> names = Lookups();
    return {names.begin() + WglPhaseStart(names), names.end()};
}

PROC LastResultFor(const std::string& name) {
    const std::vector<win32::ProcAddressLookup>& log = win32::ProcAddressLookups();
    for (size_t i = log.size(); i-- > 0;)
        if (log[i].name == name) return log[i].answer;
    return nullptr;
}

std::vector<glext::EntryPointSlot> AllEntryPoints() {
    const glext::EntryPointTable table = glext::EntryPoints();
    return {table.slots, table.slots + table.count};
}

// Looks the name up in the loader's table on each call. An unknown name records a test failure and
// yields null.
PROC PointerNamed(const std::string& name) {
    for (const glext::EntryPointSlot& slot : AllEntryPoints())
        if (name == slot.name) return slot.read();
    ADD_FAILURE() << "no entry-point pointer named " << name;
    return nullptr;
}

}  // namespace testsupport
