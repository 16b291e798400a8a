/*
 * Lists, in the loader tests' order, the GL and WGL extension names, together with the slot in the
 * loader's extFlags record where each name's flag is expected. For GL names the slot is computed
 * from the test position; for WGL names it is listed side by side with the name.
 */
#include "tests/support/glext_names.h"

namespace testsupport {

// The position of a name in this vector is its test position p, which is passed to
// ExpectedGlFlagIndex.
const std::vector<std::string> kGlExtensionNames = {
    "GL_ARB_depth_texture",
    "GL_ARB_fragment_program",
    "GL_ARB_imaging",
    "GL_ARB_matrix_palette",
    "GL_ARB_multisample",
    "GL_ARB_multitexture",
    "GL_ARB_point_parameters",
    "GL_ARB_shadow",
    "GL_ARB_shadow_ambient",
    "GL_ARB_texture_border_clamp",
    "GL_ARB_texture_compression",
    "GL_ARB_texture_cube_map",
    "GL_ARB_texture_env_add",
    "GL_ARB_texture_env_combine",
    "GL_ARB_texture_env_crossbar",
    "GL_ARB_texture_env_dot3",
    "GL_ARB_texture_mirrored_repeat",
    "GL_ARB_transpose_matrix",
    "GL_ARB_vertex_blend",
    "GL_ARB_vertex_program",
    "GL_ARB_window_pos",
    "GL_EXT_abgr",
    "GL_EXT_bgra",
    "GL_EXT_blend_color",
    "GL_EXT_blend_func_separate",
    "GL_EXT_blend_minmax",
    "GL_EXT_blend_subtract",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_cull_vertex",
    "GL_EXT_draw_range_elements",
    "GL_EXT_fog_coord",
    "GL_EXT_multi_draw_arrays",
    "GL_EXT_point_parameters",
    "GL_EXT_secondary_color",
    "GL_EXT_separate_specular_color",
    "GL_EXT_shadow_funcs",
    "GL_EXT_stencil_two_side",
    "GL_EXT_stencil_wrap",
    "GL_EXT_texture_compression_s3tc",
    "GL_EXT_texture_env_combine",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_lod_bias",
    "GL_EXT_vertex_shader",
    "GL_EXT_vertex_weighting",
    "GL_ATI_draw_buffers",
    "GL_ATI_element_array",
    "GL_ATI_envmap_bumpmap",
    "GL_ATI_fragment_shader",
    "GL_ATI_map_object_buffer",
    "GL_ATI_pn_triangles",
    "GL_ATI_point_cull_mode",
    "GL_ATI_separate_stencil",
    "GL_ATI_text_fragment_shader",
    "GL_ATI_texture_env_combine3",
    "GL_ATI_texture_float",
    "GL_ATI_texture_mirror_once",
    "GL_ATI_vertex_array_object",
    "GL_ATI_vertex_attrib_array_object",
    "GL_ATI_vertex_streams",
    "GL_ATIX_point_sprites",
    "GL_ATIX_texture_env_route",
    "GL_HP_occlusion_test",
    "GL_NV_blend_square",
    "GL_NV_copy_depth_to_color",
    "GL_NV_depth_clamp",
    "GL_NV_element_array",
    "GL_NV_evaluators",
    "GL_NV_fence",
    "GL_NV_float_buffer",
    "GL_NV_fog_distance",
    "GL_NV_fragment_program",
    "GL_NV_half_float",
    "GL_NV_light_max_exponent",
    "GL_NV_occlusion_query",
    "GL_NV_packed_depth_stencil",
    "GL_NV_pixel_data_range",
    "GL_NV_point_sprite",
    "GL_NV_primitive_restart",
    "GL_NV_register_combiners",
    "GL_NV_register_combiners2",
    "GL_NV_texgen_reflection",
    "GL_NV_texture_env_combine4",
    "GL_NV_texture_expand_normal",
    "GL_NV_texture_rectangle",
    "GL_NV_texture_shader",
    "GL_NV_texture_shader2",
    "GL_NV_texture_shader3",
    "GL_NV_vertex_array_range",
    "GL_NV_vertex_array_range2",
    "GL_NV_vertex_program",
    "GL_NV_vertex_program1_1",
    "GL_NV_vertex_program2",
    "GL_SGIS_generate_mipmap",
    "GL_SGIS_texture_lod",
    "GL_SGIX_depth_texture",
    "GL_SGIX_shadow",
};

int ExpectedGlFlagIndex(size_t p) {
    // at() throws std::out_of_range for a position past the list, rather than inventing an index.
    const std::string& n = kGlExtensionNames.at(p);
    // The first three names trade places with each other: positions 0, 1 and 2 map to 13, 14 and
    // 12.
    if (n == "GL_ARB_depth_texture") return 13;
    if (n == "GL_ARB_fragment_program") return 14;
    if (n == "GL_ARB_imaging") return 12;
    // These three are also permuted: positions 13, 14 and 15 map to 26, 27 and 25.
    if (n == "GL_ARB_texture_env_combine") return 26;
    if (n == "GL_ARB_texture_env_crossbar") return 27;
    if (n == "GL_ARB_texture_env_dot3") return 25;
    // This name sits at position 29 but takes 55, the slot after the fourteen names that follow
    // it.
    if (n == "GL_EXT_draw_range_elements") return 55;
    // The last two names swap slots: position 94 takes 107 and position 95 takes 106.
    if (n == "GL_SGIX_depth_texture") return 107;
    if (n == "GL_SGIX_shadow") return 106;
    // The fourteen names after GL_EXT_draw_range_elements (position 29)
    // move up by one, as that name's flag follows them.
    if (p > 29 && p <= 29 + 14) return static_cast<int>(11 + p);
    // Most names are simply 12 + p. For example, GL_ARB_matrix_palette at position 3 takes 15, and
    // GL_ATI_draw_buffers at position 44 takes 56, continuing after 55.
    return static_cast<int>(12 + p);
}

const std::vector<std::string> kWglExtensionNames = {
    "WGL_ARB_buffer_region",      "WGL_ARB_make_current_read",   "WGL_ARB_multisample",
    "WGL_ARB_pbuffer",            "WGL_ARB_pixel_format",        "WGL_ARB_render_texture",
    "WGL_ATI_pixel_format_float", "WGL_EXT_swap_control",        "WGL_NV_render_depth_texture",
    "WGL_NV_render_texture_rectangle",
};
// Each entry pairs with the WGL name at the same position. Slots 1 and 8 belong to none of the
// listed names.
const std::vector<int> kWglFlagIndices = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11};

}  // namespace testsupport
