# Third-party libraries, found once for the whole tree. Program code never
# links these directly: only the platform layers, the tools and the tests do.

# OpenGL 1.1 and GLU are the real Mesa libraries. Libraries that issue GL
# calls link only veltrane_gl_headers; each executable picks the real
# libraries (veltrane_gl) or the recording fake (tests/support).
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
add_library(veltrane_gl_headers INTERFACE)
target_include_directories(veltrane_gl_headers INTERFACE ${OPENGL_INCLUDE_DIR})
add_library(veltrane_gl INTERFACE)
target_link_libraries(veltrane_gl INTERFACE OpenGL::GL OpenGL::GLU veltrane_gl_headers)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(ZLIB REQUIRED)
# GoogleTest only for the tests: a build of the demo alone does without it.
if(VELTRANE_TESTS)
  find_package(GTest REQUIRED)
endif()
