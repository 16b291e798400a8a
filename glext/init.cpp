#include "glext/glext.h"

#include <GL/gl.h>  // glGetString

#include <cstring>

#include "glext/glext_local.h"

int32_t extFlags[glext::kExtFlagCount];
int32_t extFlagsCopy[glext::kExtFlagCount];
int32_t extError;
char extFoundList[glext::kExtFoundListCapacity];

namespace {

struct ExtName {
    const char* name;
    int flag;
};

// The names in the order they are tested, each with its flag; the WGL
// flags 1 and 8 are not names but record the two string functions.
#define GLEXT_NAME_ROW(name, index) {#name, glext::k##name},
const ExtName kGlNames[] = {GLEXT_GL_EXTENSIONS(GLEXT_NAME_ROW)};
const ExtName kWglNames[] = {GLEXT_WGL_EXTENSIONS(GLEXT_NAME_ROW)};
#undef GLEXT_NAME_ROW

using Loader = void (*)();

// Where two loaders fetch the same name, the later one's result stays:
// GL_ARB_vertex_program after GL_ARB_fragment_program, and OpenGL 1.4 after
// GL_ARB_imaging.
const Loader kGlLoaders[] = {GLEXT_GL_FAMILIES(GLEXT_LOADER_ADDRESSES)};
const Loader kWglLoaders[] = {GLEXT_LOADER_ADDRESSES(GLEXT_WGL_LOADERS)};

// Extension names are single words; a name with a space or no name at all
// can never match, so the string is not even fetched for it.
bool IsQueryableName(const char* name) {
    return name != nullptr && name[0] != '\0' && std::strchr(name, ' ') == nullptr;
}

// True when `list` holds `name` as a whole word: starting the list or after
// a space, and followed by a space or the end. The list is searched where it
// lies, never copied, so its length does not matter.
bool HasWholeWord(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Appends "name " when it fits whole, terminator included; a name that does
// not fit is left out rather than cut.
void AppendFound(const char* name) {
    const size_t used = strnlen(extFoundList, sizeof extFoundList);
    const size_t length = std::strlen(name);
    if (used >= sizeof extFoundList || length + 2 > sizeof extFoundList - used) return;
    std::memcpy(extFoundList + used, name, length);
    extFoundList[used + length] = ' ';
    extFoundList[used + length + 1] = '\0';
}

// Reads a decimal number of at least one digit, saturating far above any
// real version so that a long run of digits cannot overflow.
const char* ReadNumber(const char* s, int* value) {
    if (*s < '0' || *s > '9') return nullptr;
    int v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v < 100000) v = v * 10 + (*s - '0');
    *value = v;
    return s;
}

// GL_VERSION starts with "major.minor", whatever follows it (a release
// number, a profile, a vendor string). Anything else is not a version.
bool ParseLeadingVersion(const char* version, int* major, int* minor) {
    const char* s = ReadNumber(version, major);
    if (s == nullptr || *s != '.') return false;
    return ReadNumber(s + 1, minor) != nullptr;
}

void SetVersionFlags(const char* version) {
    extFlags[glext::kGL_VERSION_1_2] = 0;
    extFlags[glext::kGL_VERSION_1_3] = 0;
    extFlags[glext::kGL_VERSION_1_4] = 0;
    int major = 0;
    int minor = 0;
    if (!ParseLeadingVersion(version, &major, &minor) || major < 1) return;
    // Every version from 2.0 on includes all of 1.2 to 1.4.
    const int level = major >= 2 ? 4 : minor;
    if (level >= 2) extFlags[glext::kGL_VERSION_1_2] = 1;
    if (level >= 3) extFlags[glext::kGL_VERSION_1_3] = 1;
    if (level >= 4) extFlags[glext::kGL_VERSION_1_4] = 1;
}

const char* WglExtensionString() {
    if (glext::wglGetExtensionsStringARB != nullptr)
        return glext::wglGetExtensionsStringARB(wglGetCurrentDC());
    if (glext::wglGetExtensionsStringEXT != nullptr) return glext::wglGetExtensionsStringEXT();
    return nullptr;
}

}  // namespace

PROC ExtGetProcAddress(const char* name) {
    PROC address = wglGetProcAddress(name);
    if (address == nullptr) extError = 1;
    return address;
}

int32_t ExtQueryGLExtension(const char* name) {
    if (!IsQueryableName(name)) return 0;
    // Fetched afresh on every call, as the driver's string is never cached.
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr || !HasWholeWord(list, name)) return 0;
    AppendFound(name);
    return 1;
}

int32_t ExtQueryWGLExtension(const char* name) {
    if (!IsQueryableName(name)) return 0;
    const char* list = WglExtensionString();
    return list != nullptr && HasWholeWord(list, name) ? 1 : 0;
}

void ExtQueryGLExtensions() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    extFoundList[0] = '\0';
    // Without a version string there is no usable context: leave every flag
    // as it was.
    if (version == nullptr) return;
    SetVersionFlags(version);
    for (const ExtName& gl : kGlNames) extFlags[gl.flag] = ExtQueryGLExtension(gl.name);
}

void ExtQueryWGLExtensions() {
    for (const ExtName& wgl : kWglNames) extFlags[wgl.flag] = ExtQueryWGLExtension(wgl.name);
}

int32_t ExtInitWGL() {
    extError = 0;
    GLEXT_WGL_EXTENSIONS_STRING(GLEXT_FETCH_ENTRY)
    extFlags[glext::kWGL_ARB_extensions_string] = glext::wglGetExtensionsStringARB != nullptr;
    extFlags[glext::kWGL_EXT_extensions_string] = glext::wglGetExtensionsStringEXT != nullptr;
    // A driver without the string functions simply advertises nothing.
    extError = 0;
    ExtQueryWGLExtensions();
    for (Loader load : kWglLoaders) load();
    return extError;
}

int32_t ExtInit() {
    extError = 0;
    ExtQueryGLExtensions();
    for (Loader load : kGlLoaders) load();
    // Only the WGL side decides the result: ExtInitWGL clears what the GL
    // loaders recorded before its own loaders run.
    ExtInitWGL();
    const int32_t result = extError;
    std::memcpy(extFlagsCopy, extFlags, sizeof extFlagsCopy);
    return result;
}

namespace glext {

void ResetForTesting() {
    std::memset(extFlags, 0, sizeof extFlags);
    std::memset(extFlagsCopy, 0, sizeof extFlagsCopy);
    extError = 0;
    std::memset(extFoundList, 0, sizeof extFoundList);
    const EntryPointTable table = EntryPoints();
    for (size_t i = 0; i < table.count; ++i) table.slots[i].clear();
}

}  // namespace glext
