#pragma once
// The GL extension loader: once a context is current, ExtInit reads the
// OpenGL version and the GL and WGL extension strings, records which of a
// fixed list of extensions and versions the driver offers, and fetches the
// entry points of those it has loaders for (declared in the *_loaders.h
// headers of this folder). Its result is the only thing window creation
// reads; the flags and pointers are there for code that would use them.

#include <cstddef>
#include <cstdint>

// The extension names, each in the order it is tested and with the index of
// its flag in extFlags. The GL flags keep the order the record has always
// had, which is not quite the order the names are tested.
#define GLEXT_GL_EXTENSIONS(X)               \
    X(GL_ARB_depth_texture, 13)              \
    X(GL_ARB_fragment_program, 14)           \
    X(GL_ARB_imaging, 12)                    \
    X(GL_ARB_matrix_palette, 15)             \
    X(GL_ARB_multisample, 16)                \
    X(GL_ARB_multitexture, 17)               \
    X(GL_ARB_point_parameters, 18)           \
    X(GL_ARB_shadow, 19)                     \
    X(GL_ARB_shadow_ambient, 20)             \
    X(GL_ARB_texture_border_clamp, 21)       \
    X(GL_ARB_texture_compression, 22)        \
    X(GL_ARB_texture_cube_map, 23)           \
    X(GL_ARB_texture_env_add, 24)            \
    X(GL_ARB_texture_env_combine, 26)        \
    X(GL_ARB_texture_env_crossbar, 27)       \
    X(GL_ARB_texture_env_dot3, 25)           \
    X(GL_ARB_texture_mirrored_repeat, 28)    \
    X(GL_ARB_transpose_matrix, 29)           \
    X(GL_ARB_vertex_blend, 30)               \
    X(GL_ARB_vertex_program, 31)             \
    X(GL_ARB_window_pos, 32)                 \
    X(GL_EXT_abgr, 33)                       \
    X(GL_EXT_bgra, 34)                       \
    X(GL_EXT_blend_color, 35)                \
    X(GL_EXT_blend_func_separate, 36)        \
    X(GL_EXT_blend_minmax, 37)               \
    X(GL_EXT_blend_subtract, 38)             \
    X(GL_EXT_compiled_vertex_array, 39)      \
    X(GL_EXT_cull_vertex, 40)                \
    X(GL_EXT_draw_range_elements, 55)        \
    X(GL_EXT_fog_coord, 41)                  \
    X(GL_EXT_multi_draw_arrays, 42)          \
    X(GL_EXT_point_parameters, 43)           \
    X(GL_EXT_secondary_color, 44)            \
    X(GL_EXT_separate_specular_color, 45)    \
    X(GL_EXT_shadow_funcs, 46)               \
    X(GL_EXT_stencil_two_side, 47)           \
    X(GL_EXT_stencil_wrap, 48)               \
    X(GL_EXT_texture_compression_s3tc, 49)   \
    X(GL_EXT_texture_env_combine, 50)        \
    X(GL_EXT_texture_filter_anisotropic, 51) \
    X(GL_EXT_texture_lod_bias, 52)           \
    X(GL_EXT_vertex_shader, 53)              \
    X(GL_EXT_vertex_weighting, 54)           \
    X(GL_ATI_draw_buffers, 56)               \
    X(GL_ATI_element_array, 57)              \
    X(GL_ATI_envmap_bumpmap, 58)             \
    X(GL_ATI_fragment_shader, 59)            \
    X(GL_ATI_map_object_buffer, 60)          \
    X(GL_ATI_pn_triangles, 61)               \
    X(GL_ATI_point_cull_mode, 62)            \
    X(GL_ATI_separate_stencil, 63)           \
    X(GL_ATI_text_fragment_shader, 64)       \
    X(GL_ATI_texture_env_combine3, 65)       \
    X(GL_ATI_texture_float, 66)              \
    X(GL_ATI_texture_mirror_once, 67)        \
    X(GL_ATI_vertex_array_object, 68)        \
    X(GL_ATI_vertex_attrib_array_object, 69) \
    X(GL_ATI_vertex_streams, 70)             \
    X(GL_ATIX_point_sprites, 71)             \
    X(GL_ATIX_texture_env_route, 72)         \
    X(GL_HP_occlusion_test, 73)              \
    X(GL_NV_blend_square, 74)                \
    X(GL_NV_copy_depth_to_color, 75)         \
    X(GL_NV_depth_clamp, 76)                 \
    X(GL_NV_element_array, 77)               \
    X(GL_NV_evaluators, 78)                  \
    X(GL_NV_fence, 79)                       \
    X(GL_NV_float_buffer, 80)                \
    X(GL_NV_fog_distance, 81)                \
    X(GL_NV_fragment_program, 82)            \
    X(GL_NV_half_float, 83)                  \
    X(GL_NV_light_max_exponent, 84)          \
    X(GL_NV_occlusion_query, 85)             \
    X(GL_NV_packed_depth_stencil, 86)        \
    X(GL_NV_pixel_data_range, 87)            \
    X(GL_NV_point_sprite, 88)                \
    X(GL_NV_primitive_restart, 89)           \
    X(GL_NV_register_combiners, 90)          \
    X(GL_NV_register_combiners2, 91)         \
    X(GL_NV_texgen_reflection, 92)           \
    X(GL_NV_texture_env_combine4, 93)        \
    X(GL_NV_texture_expand_normal, 94)       \
    X(GL_NV_texture_rectangle, 95)           \
    X(GL_NV_texture_shader, 96)              \
    X(GL_NV_texture_shader2, 97)             \
    X(GL_NV_texture_shader3, 98)             \
    X(GL_NV_vertex_array_range, 99)          \
    X(GL_NV_vertex_array_range2, 100)        \
    X(GL_NV_vertex_program, 101)             \
    X(GL_NV_vertex_program1_1, 102)          \
    X(GL_NV_vertex_program2, 103)            \
    X(GL_SGIS_generate_mipmap, 104)          \
    X(GL_SGIS_texture_lod, 105)              \
    X(GL_SGIX_depth_texture, 107)            \
    X(GL_SGIX_shadow, 106)

#define GLEXT_WGL_EXTENSIONS(X)            \
    X(WGL_ARB_buffer_region, 0)            \
    X(WGL_ARB_make_current_read, 2)        \
    X(WGL_ARB_multisample, 3)              \
    X(WGL_ARB_pbuffer, 4)                  \
    X(WGL_ARB_pixel_format, 5)             \
    X(WGL_ARB_render_texture, 6)           \
    X(WGL_ATI_pixel_format_float, 7)       \
    X(WGL_EXT_swap_control, 9)             \
    X(WGL_NV_render_depth_texture, 10)     \
    X(WGL_NV_render_texture_rectangle, 11)

namespace glext {

// Index of each flag in extFlags: k<name> for the names above; 1 and 8
// record whether the two WGL extension-string functions were obtained, the
// last three which OpenGL versions the version string allows.
enum ExtFlagIndex : int {
#define GLEXT_FLAG_INDEX(name, index) k##name = index,
    GLEXT_WGL_EXTENSIONS(GLEXT_FLAG_INDEX) GLEXT_GL_EXTENSIONS(GLEXT_FLAG_INDEX)
#undef GLEXT_FLAG_INDEX
    kWGL_ARB_extensions_string = 1,
    kWGL_EXT_extensions_string = 8,
    kGL_VERSION_1_2 = 108,
    kGL_VERSION_1_3 = 109,
    kGL_VERSION_1_4 = 110,
    kExtFlagCount = 111,
};

// Room for every known GL name with its separating space and the final zero
// (2,193 bytes), with margin for names queried one by one outside ExtInit.
constexpr size_t kExtFoundListCapacity = 4096;

}  // namespace glext

// Presence flags, 0 or 1, at the indices above; written only by ExtInit.
extern int32_t extFlags[glext::kExtFlagCount];
// What extFlags held when the last ExtInit finished.
extern int32_t extFlagsCopy[glext::kExtFlagCount];
// Set by a failed entry-point look-up; ExtInit returns it as left by the WGL side.
extern int32_t extError;
// The GL names found by the last query pass, each followed by one space.
extern char extFoundList[glext::kExtFoundListCapacity];

// Needs the OpenGL context current on the calling thread. Returns 0, or 1
// when a WGL extension that the driver advertises lacks an entry point.
int32_t ExtInit();
