#pragma once
// The GL extension loader: once a context is current, ExtInit reads the
// OpenGL version and the GL and WGL extension strings, records which of a
// fixed list of extensions and versions the driver offers, and fetches the
// entry points of those it has loaders for (declared in the *_loaders.h
// headers of this folder). Its result is the only thing window creation
// reads; the flags and pointers are there for code that would use them.

#include <cstddef>
#include <cstdint>

namespace glext {

// Index of each flag in extFlags. 1 and 8 record whether the two WGL
// extension-string functions were obtained; the GL flags keep the order the
// record has always had, which is not quite the order the names are tested.
enum ExtFlagIndex : int {
    kWGL_ARB_buffer_region = 0,
    kWGL_ARB_extensions_string = 1,
    kWGL_ARB_make_current_read = 2,
    kWGL_ARB_multisample = 3,
    kWGL_ARB_pbuffer = 4,
    kWGL_ARB_pixel_format = 5,
    kWGL_ARB_render_texture = 6,
    kWGL_ATI_pixel_format_float = 7,
    kWGL_EXT_extensions_string = 8,
    kWGL_EXT_swap_control = 9,
    kWGL_NV_render_depth_texture = 10,
    kWGL_NV_render_texture_rectangle = 11,
    kGL_ARB_imaging = 12,
    kGL_ARB_depth_texture = 13,
    kGL_ARB_fragment_program = 14,
    kGL_ARB_matrix_palette = 15,
    kGL_ARB_multisample = 16,
    kGL_ARB_multitexture = 17,
    kGL_ARB_point_parameters = 18,
    kGL_ARB_shadow = 19,
    kGL_ARB_shadow_ambient = 20,
    kGL_ARB_texture_border_clamp = 21,
    kGL_ARB_texture_compression = 22,
    kGL_ARB_texture_cube_map = 23,
    kGL_ARB_texture_env_add = 24,
    kGL_ARB_texture_env_dot3 = 25,
    kGL_ARB_texture_env_combine = 26,
    kGL_ARB_texture_env_crossbar = 27,
    kGL_ARB_texture_mirrored_repeat = 28,
    kGL_ARB_transpose_matrix = 29,
    kGL_ARB_vertex_blend = 30,
    kGL_ARB_vertex_program = 31,
    kGL_ARB_window_pos = 32,
    kGL_EXT_abgr = 33,
    kGL_EXT_bgra = 34,
    kGL_EXT_blend_color = 35,
    kGL_EXT_blend_func_separate = 36,
    kGL_EXT_blend_minmax = 37,
    kGL_EXT_blend_subtract = 38,
    kGL_EXT_compiled_vertex_array = 39,
    kGL_EXT_cull_vertex = 40,
    kGL_EXT_fog_coord = 41,
    kGL_EXT_multi_draw_arrays = 42,
    kGL_EXT_point_parameters = 43,
    kGL_EXT_secondary_color = 44,
    kGL_EXT_separate_specular_color = 45,
    kGL_EXT_shadow_funcs = 46,
    kGL_EXT_stencil_two_side = 47,
    kGL_EXT_stencil_wrap = 48,
    kGL_EXT_texture_compression_s3tc = 49,
    kGL_EXT_texture_env_combine = 50,
    kGL_EXT_texture_filter_anisotropic = 51,
    kGL_EXT_texture_lod_bias = 52,
    kGL_EXT_vertex_shader = 53,
    kGL_EXT_vertex_weighting = 54,
    kGL_EXT_draw_range_elements = 55,
    kGL_ATI_draw_buffers = 56,
    kGL_ATI_element_array = 57,
    kGL_ATI_envmap_bumpmap = 58,
    kGL_ATI_fragment_shader = 59,
    kGL_ATI_map_object_buffer = 60,
    kGL_ATI_pn_triangles = 61,
    kGL_ATI_point_cull_mode = 62,
    kGL_ATI_separate_stencil = 63,
    kGL_ATI_text_fragment_shader = 64,
    kGL_ATI_texture_env_combine3 = 65,
    kGL_ATI_texture_float = 66,
    kGL_ATI_texture_mirror_once = 67,
    kGL_ATI_vertex_array_object = 68,
    kGL_ATI_vertex_attrib_array_object = 69,
    kGL_ATI_vertex_streams = 70,
    kGL_ATIX_point_sprites = 71,
    kGL_ATIX_texture_env_route = 72,
    kGL_HP_occlusion_test = 73,
    kGL_NV_blend_square = 74,
    kGL_NV_copy_depth_to_color = 75,
    kGL_NV_depth_clamp = 76,
    kGL_NV_element_array = 77,
    kGL_NV_evaluators = 78,
    kGL_NV_fence = 79,
    kGL_NV_float_buffer = 80,
    kGL_NV_fog_distance = 81,
    kGL_NV_fragment_program = 82,
    kGL_NV_half_float = 83,
    kGL_NV_light_max_exponent = 84,
    kGL_NV_occlusion_query = 85,
    kGL_NV_packed_depth_stencil = 86,
    kGL_NV_pixel_data_range = 87,
    kGL_NV_point_sprite = 88,
    kGL_NV_primitive_restart = 89,
    kGL_NV_register_combiners = 90,
    kGL_NV_register_combiners2 = 91,
    kGL_NV_texgen_reflection = 92,
    kGL_NV_texture_env_combine4 = 93,
    kGL_NV_texture_expand_normal = 94,
    kGL_NV_texture_rectangle = 95,
    kGL_NV_texture_shader = 96,
    kGL_NV_texture_shader2 = 97,
    kGL_NV_texture_shader3 = 98,
    kGL_NV_vertex_array_range = 99,
    kGL_NV_vertex_array_range2 = 100,
    kGL_NV_vertex_program = 101,
    kGL_NV_vertex_program1_1 = 102,
    kGL_NV_vertex_program2 = 103,
    kGL_SGIS_generate_mipmap = 104,
    kGL_SGIS_texture_lod = 105,
    kGL_SGIX_shadow = 106,
    kGL_SGIX_depth_texture = 107,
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
