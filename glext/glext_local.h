#pragma once
// What only the extension loader and its tests see: the query steps, the
// look-up, the loaders that ExtInit runs, and a table of every entry-point
// pointer so that tests can read and clear them by name.

#include <cstddef>
#include <cstdint>

#include "glext/glext.h"
#include "platform/win32/win32.h"

// Whole-word tests against the GL and WGL extension strings; the GL one
// also appends a found name to extFoundList.
int32_t ExtQueryGLExtension(const char* name);
int32_t ExtQueryWGLExtension(const char* name);
// Version flags and the 96 GL flags; the 10 WGL flags.
void ExtQueryGLExtensions();
void ExtQueryWGLExtensions();
// The WGL half of ExtInit: string functions, WGL flags, WGL loaders.
int32_t ExtInitWGL();
// wglGetProcAddress that records a failure in extError.
PROC ExtGetProcAddress(const char* name);

// The loaders, each guarded by the flag of its extension or version.
void ExtLoad_WGL_ARB_make_current_read();
void ExtLoad_WGL_EXT_swap_control();
void ExtLoad_WGL_ARB_render_texture();
void ExtLoad_WGL_ARB_pixel_format();
void ExtLoad_WGL_ARB_pbuffer();
void ExtLoad_WGL_ARB_buffer_region();

void ExtLoad_GL_VERSION_1_2();
void ExtLoad_GL_VERSION_1_3();
void ExtLoad_GL_VERSION_1_4();

void ExtLoad_GL_ARB_fragment_program();
void ExtLoad_GL_ARB_imaging();
void ExtLoad_GL_ARB_matrix_palette();
void ExtLoad_GL_ARB_multisample();
void ExtLoad_GL_ARB_multitexture();
void ExtLoad_GL_ARB_point_parameters();
void ExtLoad_GL_ARB_texture_compression();
void ExtLoad_GL_ARB_transpose_matrix();
void ExtLoad_GL_ARB_vertex_blend();
void ExtLoad_GL_ARB_vertex_program();
void ExtLoad_GL_ARB_window_pos();

void ExtLoad_GL_EXT_blend_color();
void ExtLoad_GL_EXT_blend_func_separate();
void ExtLoad_GL_EXT_blend_minmax();
void ExtLoad_GL_EXT_compiled_vertex_array();
void ExtLoad_GL_EXT_cull_vertex();
void ExtLoad_GL_EXT_draw_range_elements();
void ExtLoad_GL_EXT_fog_coord();
void ExtLoad_GL_EXT_multi_draw_arrays();
void ExtLoad_GL_EXT_point_parameters();
void ExtLoad_GL_EXT_secondary_color();
void ExtLoad_GL_EXT_stencil_two_side();
void ExtLoad_GL_EXT_vertex_shader();
void ExtLoad_GL_EXT_vertex_weighting();

void ExtLoad_GL_ATI_draw_buffers();
void ExtLoad_GL_ATI_element_array();
void ExtLoad_GL_ATI_envmap_bumpmap();
void ExtLoad_GL_ATI_fragment_shader();
void ExtLoad_GL_ATI_map_object_buffer();
void ExtLoad_GL_ATI_pn_triangles();
void ExtLoad_GL_ATI_separate_stencil();
void ExtLoad_GL_ATI_vertex_array_object();
void ExtLoad_GL_ATI_vertex_attrib_array_object();
void ExtLoad_GL_ATI_vertex_streams();

void ExtLoad_GL_NV_element_array();
void ExtLoad_GL_NV_fence();
void ExtLoad_GL_NV_fragment_program();
void ExtLoad_GL_NV_occlusion_query();
void ExtLoad_GL_NV_pixel_data_range();
void ExtLoad_GL_NV_point_sprite();
void ExtLoad_GL_NV_primitive_restart();
void ExtLoad_GL_NV_register_combiners();
void ExtLoad_GL_NV_register_combiners2();
void ExtLoad_GL_NV_vertex_array_range();
void ExtLoad_GL_NV_vertex_program();
void ExtLoad_GL_NV_half_float();

namespace glext {

// A look-up result goes through void (*)(), the one function type that
// converts to any other without a cast-function-type warning.
template <typename T>
void Fetch(T& pointer, const char* name) {
    pointer = reinterpret_cast<T>(reinterpret_cast<void (*)()>(ExtGetProcAddress(name)));
}

struct EntryPointSlot {
    const char* name;
    PROC (*read)();
    void (*clear)();
};

struct EntryPointTable {
    const EntryPointSlot* slots;
    size_t count;
};

// One table per loader file, each pointer listed once, in the file that
// defines it.
EntryPointTable WglEntryPoints();
EntryPointTable VersionEntryPoints();
EntryPointTable ArbEntryPoints();
EntryPointTable ExtEntryPoints();
EntryPointTable AtiEntryPoints();
EntryPointTable NvEntryPoints();

// Back to program start: flags, copy, error and found list zero, every
// pointer null. ExtInit itself never does this.
void ResetForTesting();

}  // namespace glext

// The pointer and its entry-point name are one token, so they cannot drift.
#define GLEXT_FETCH(name) glext::Fetch(glext::name, #name)
#define GLEXT_SLOT(name)                                                              \
    glext::EntryPointSlot {                                                           \
        #name,                                                                        \
            [] { return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(glext::name)); }, \
            [] { glext::name = nullptr; }                                             \
    }
