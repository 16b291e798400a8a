#include "glext/glext.h"

#include <GL/gl.h>  // glGetString

#include <cstring>

#include "glext/glext_local.h"
#include "glext/wgl_loaders.h"

int32_t extFlags[glext::kExtFlagCount];
int32_t extFlagsCopy[glext::kExtFlagCount];
int32_t extError;
char extFoundList[glext::kExtFoundListCapacity];

namespace {

struct ExtName {
    const char* name;
    int flag;
};

// The GL names in the order they are tested, each with the index of its flag.
const ExtName kGlNames[] = {
    {"GL_ARB_depth_texture", glext::kGL_ARB_depth_texture},
    {"GL_ARB_fragment_program", glext::kGL_ARB_fragment_program},
    {"GL_ARB_imaging", glext::kGL_ARB_imaging},
    {"GL_ARB_matrix_palette", glext::kGL_ARB_matrix_palette},
    {"GL_ARB_multisample", glext::kGL_ARB_multisample},
    {"GL_ARB_multitexture", glext::kGL_ARB_multitexture},
    {"GL_ARB_point_parameters", glext::kGL_ARB_point_parameters},
    {"GL_ARB_shadow", glext::kGL_ARB_shadow},
    {"GL_ARB_shadow_ambient", glext::kGL_ARB_shadow_ambient},
    {"GL_ARB_texture_border_clamp", glext::kGL_ARB_texture_border_clamp},
    {"GL_ARB_texture_compression", glext::kGL_ARB_texture_compression},
    {"GL_ARB_texture_cube_map", glext::kGL_ARB_texture_cube_map},
    {"GL_ARB_texture_env_add", glext::kGL_ARB_texture_env_add},
    {"GL_ARB_texture_env_combine", glext::kGL_ARB_texture_env_combine},
    {"GL_ARB_texture_env_crossbar", glext::kGL_ARB_texture_env_crossbar},
    {"GL_ARB_texture_env_dot3", glext::kGL_ARB_texture_env_dot3},
    {"GL_ARB_texture_mirrored_repeat", glext::kGL_ARB_texture_mirrored_repeat},
    {"GL_ARB_transpose_matrix", glext::kGL_ARB_transpose_matrix},
    {"GL_ARB_vertex_blend", glext::kGL_ARB_vertex_blend},
    {"GL_ARB_vertex_program", glext::kGL_ARB_vertex_program},
    {"GL_ARB_window_pos", glext::kGL_ARB_window_pos},
    {"GL_EXT_abgr", glext::kGL_EXT_abgr},
    {"GL_EXT_bgra", glext::kGL_EXT_bgra},
    {"GL_EXT_blend_color", glext::kGL_EXT_blend_color},
    {"GL_EXT_blend_func_separate", glext::kGL_EXT_blend_func_separate},
    {"GL_EXT_blend_minmax", glext::kGL_EXT_blend_minmax},
    {"GL_EXT_blend_subtract", glext::kGL_EXT_blend_subtract},
    {"GL_EXT_compiled_vertex_array", glext::kGL_EXT_compiled_vertex_array},
    {"GL_EXT_cull_vertex", glext::kGL_EXT_cull_vertex},
    {"GL_EXT_draw_range_elements", glext::kGL_EXT_draw_range_elements},
    {"GL_EXT_fog_coord", glext::kGL_EXT_fog_coord},
    {"GL_EXT_multi_draw_arrays", glext::kGL_EXT_multi_draw_arrays},
    {"GL_EXT_point_parameters", glext::kGL_EXT_point_parameters},
    {"GL_EXT_secondary_color", glext::kGL_EXT_secondary_color},
    {"GL_EXT_separate_specular_color", glext::kGL_EXT_separate_specular_color},
    {"GL_EXT_shadow_funcs", glext::kGL_EXT_shadow_funcs},
    {"GL_EXT_stencil_two_side", glext::kGL_EXT_stencil_two_side},
    {"GL_EXT_stencil_wrap", glext::kGL_EXT_stencil_wrap},
    {"GL_EXT_texture_compression_s3tc", glext::kGL_EXT_texture_compression_s3tc},
    {"GL_EXT_texture_env_combine", glext::kGL_EXT_texture_env_combine},
    {"GL_EXT_texture_filter_anisotropic", glext::kGL_EXT_texture_filter_anisotropic},
    {"GL_EXT_texture_lod_bias", glext::kGL_EXT_texture_lod_bias},
    {"GL_EXT_vertex_shader", glext::kGL_EXT_vertex_shader},
    {"GL_EXT_vertex_weighting", glext::kGL_EXT_vertex_weighting},
    {"GL_ATI_draw_buffers", glext::kGL_ATI_draw_buffers},
    {"GL_ATI_element_array", glext::kGL_ATI_element_array},
    {"GL_ATI_envmap_bumpmap", glext::kGL_ATI_envmap_bumpmap},
    {"GL_ATI_fragment_shader", glext::kGL_ATI_fragment_shader},
    {"GL_ATI_map_object_buffer", glext::kGL_ATI_map_object_buffer},
    {"GL_ATI_pn_triangles", glext::kGL_ATI_pn_triangles},
    {"GL_ATI_point_cull_mode", glext::kGL_ATI_point_cull_mode},
    {"GL_ATI_separate_stencil", glext::kGL_ATI_separate_stencil},
    {"GL_ATI_text_fragment_shader", glext::kGL_ATI_text_fragment_shader},
    {"GL_ATI_texture_env_combine3", glext::kGL_ATI_texture_env_combine3},
    {"GL_ATI_texture_float", glext::kGL_ATI_texture_float},
    {"GL_ATI_texture_mirror_once", glext::kGL_ATI_texture_mirror_once},
    {"GL_ATI_vertex_array_object", glext::kGL_ATI_vertex_array_object},
    {"GL_ATI_vertex_attrib_array_object", glext::kGL_ATI_vertex_attrib_array_object},
    {"GL_ATI_vertex_streams", glext::kGL_ATI_vertex_streams},
    {"GL_ATIX_point_sprites", glext::kGL_ATIX_point_sprites},
    {"GL_ATIX_texture_env_route", glext::kGL_ATIX_texture_env_route},
    {"GL_HP_occlusion_test", glext::kGL_HP_occlusion_test},
    {"GL_NV_blend_square", glext::kGL_NV_blend_square},
    {"GL_NV_copy_depth_to_color", glext::kGL_NV_copy_depth_to_color},
    {"GL_NV_depth_clamp", glext::kGL_NV_depth_clamp},
    {"GL_NV_element_array", glext::kGL_NV_element_array},
    {"GL_NV_evaluators", glext::kGL_NV_evaluators},
    {"GL_NV_fence", glext::kGL_NV_fence},
    {"GL_NV_float_buffer", glext::kGL_NV_float_buffer},
    {"GL_NV_fog_distance", glext::kGL_NV_fog_distance},
    {"GL_NV_fragment_program", glext::kGL_NV_fragment_program},
    {"GL_NV_half_float", glext::kGL_NV_half_float},
    {"GL_NV_light_max_exponent", glext::kGL_NV_light_max_exponent},
    {"GL_NV_occlusion_query", glext::kGL_NV_occlusion_query},
    {"GL_NV_packed_depth_stencil", glext::kGL_NV_packed_depth_stencil},
    {"GL_NV_pixel_data_range", glext::kGL_NV_pixel_data_range},
    {"GL_NV_point_sprite", glext::kGL_NV_point_sprite},
    {"GL_NV_primitive_restart", glext::kGL_NV_primitive_restart},
    {"GL_NV_register_combiners", glext::kGL_NV_register_combiners},
    {"GL_NV_register_combiners2", glext::kGL_NV_register_combiners2},
    {"GL_NV_texgen_reflection", glext::kGL_NV_texgen_reflection},
    {"GL_NV_texture_env_combine4", glext::kGL_NV_texture_env_combine4},
    {"GL_NV_texture_expand_normal", glext::kGL_NV_texture_expand_normal},
    {"GL_NV_texture_rectangle", glext::kGL_NV_texture_rectangle},
    {"GL_NV_texture_shader", glext::kGL_NV_texture_shader},
    {"GL_NV_texture_shader2", glext::kGL_NV_texture_shader2},
    {"GL_NV_texture_shader3", glext::kGL_NV_texture_shader3},
    {"GL_NV_vertex_array_range", glext::kGL_NV_vertex_array_range},
    {"GL_NV_vertex_array_range2", glext::kGL_NV_vertex_array_range2},
    {"GL_NV_vertex_program", glext::kGL_NV_vertex_program},
    {"GL_NV_vertex_program1_1", glext::kGL_NV_vertex_program1_1},
    {"GL_NV_vertex_program2", glext::kGL_NV_vertex_program2},
    {"GL_SGIS_generate_mipmap", glext::kGL_SGIS_generate_mipmap},
    {"GL_SGIS_texture_lod", glext::kGL_SGIS_texture_lod},
    {"GL_SGIX_depth_texture", glext::kGL_SGIX_depth_texture},
    {"GL_SGIX_shadow", glext::kGL_SGIX_shadow},
};

// The WGL names in the order they are tested; 1 and 8 are not names.
const ExtName kWglNames[] = {
    {"WGL_ARB_buffer_region", glext::kWGL_ARB_buffer_region},
    {"WGL_ARB_make_current_read", glext::kWGL_ARB_make_current_read},
    {"WGL_ARB_multisample", glext::kWGL_ARB_multisample},
    {"WGL_ARB_pbuffer", glext::kWGL_ARB_pbuffer},
    {"WGL_ARB_pixel_format", glext::kWGL_ARB_pixel_format},
    {"WGL_ARB_render_texture", glext::kWGL_ARB_render_texture},
    {"WGL_ATI_pixel_format_float", glext::kWGL_ATI_pixel_format_float},
    {"WGL_EXT_swap_control", glext::kWGL_EXT_swap_control},
    {"WGL_NV_render_depth_texture", glext::kWGL_NV_render_depth_texture},
    {"WGL_NV_render_texture_rectangle", glext::kWGL_NV_render_texture_rectangle},
};

using Loader = void (*)();

// ARB, EXT, ATI and NV loaders, then the version loaders, in the order
// ExtInit runs them. Where two loaders fetch the same name, the later one's
// result stays: GL_ARB_vertex_program after GL_ARB_fragment_program, and
// OpenGL 1.4 after GL_ARB_imaging.
const Loader kGlLoaders[] = {
    ExtLoad_GL_ARB_fragment_program,
    ExtLoad_GL_ARB_imaging,
    ExtLoad_GL_ARB_matrix_palette,
    ExtLoad_GL_ARB_multisample,
    ExtLoad_GL_ARB_multitexture,
    ExtLoad_GL_ARB_point_parameters,
    ExtLoad_GL_ARB_texture_compression,
    ExtLoad_GL_ARB_transpose_matrix,
    ExtLoad_GL_ARB_vertex_blend,
    ExtLoad_GL_ARB_vertex_program,
    ExtLoad_GL_ARB_window_pos,
    ExtLoad_GL_EXT_blend_color,
    ExtLoad_GL_EXT_blend_func_separate,
    ExtLoad_GL_EXT_blend_minmax,
    ExtLoad_GL_EXT_compiled_vertex_array,
    ExtLoad_GL_EXT_cull_vertex,
    ExtLoad_GL_EXT_draw_range_elements,
    ExtLoad_GL_EXT_fog_coord,
    ExtLoad_GL_EXT_multi_draw_arrays,
    ExtLoad_GL_EXT_point_parameters,
    ExtLoad_GL_EXT_secondary_color,
    ExtLoad_GL_EXT_stencil_two_side,
    ExtLoad_GL_EXT_vertex_shader,
    ExtLoad_GL_EXT_vertex_weighting,
    ExtLoad_GL_ATI_draw_buffers,
    ExtLoad_GL_ATI_element_array,
    ExtLoad_GL_ATI_envmap_bumpmap,
    ExtLoad_GL_ATI_fragment_shader,
    ExtLoad_GL_ATI_map_object_buffer,
    ExtLoad_GL_ATI_pn_triangles,
    ExtLoad_GL_ATI_separate_stencil,
    ExtLoad_GL_ATI_vertex_array_object,
    ExtLoad_GL_ATI_vertex_attrib_array_object,
    ExtLoad_GL_ATI_vertex_streams,
    ExtLoad_GL_NV_element_array,
    ExtLoad_GL_NV_fence,
    ExtLoad_GL_NV_fragment_program,
    ExtLoad_GL_NV_occlusion_query,
    ExtLoad_GL_NV_pixel_data_range,
    ExtLoad_GL_NV_point_sprite,
    ExtLoad_GL_NV_primitive_restart,
    ExtLoad_GL_NV_register_combiners,
    ExtLoad_GL_NV_register_combiners2,
    ExtLoad_GL_NV_vertex_array_range,
    ExtLoad_GL_NV_vertex_program,
    ExtLoad_GL_NV_half_float,
    ExtLoad_GL_VERSION_1_2,
    ExtLoad_GL_VERSION_1_3,
    ExtLoad_GL_VERSION_1_4,
};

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
    GLEXT_FETCH(wglGetExtensionsStringARB);
    GLEXT_FETCH(wglGetExtensionsStringEXT);
    extFlags[glext::kWGL_ARB_extensions_string] = glext::wglGetExtensionsStringARB != nullptr;
    extFlags[glext::kWGL_EXT_extensions_string] = glext::wglGetExtensionsStringEXT != nullptr;
    // A driver without the string functions simply advertises nothing.
    extError = 0;
    ExtQueryWGLExtensions();
    ExtLoad_WGL_ARB_make_current_read();
    ExtLoad_WGL_EXT_swap_control();
    ExtLoad_WGL_ARB_render_texture();
    ExtLoad_WGL_ARB_pixel_format();
    ExtLoad_WGL_ARB_pbuffer();
    ExtLoad_WGL_ARB_buffer_region();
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
    const EntryPointTable tables[] = {WglEntryPoints(), VersionEntryPoints(), ArbEntryPoints(),
                                      ExtEntryPoints(), AtiEntryPoints(),     NvEntryPoints()};
    for (const EntryPointTable& table : tables)
        for (size_t i = 0; i < table.count; ++i) table.slots[i].clear();
}

}  // namespace glext
