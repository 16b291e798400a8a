add_executable(bench_scene_frames ${CMAKE_CURRENT_LIST_DIR}/scene_frames.cpp)
target_link_libraries(bench_scene_frames PRIVATE veltrane_demo veltrane_gl)
# The greetings scene joins once the figure's models are built.
include(${PROJECT_SOURCE_DIR}/tests/support/figure_models.cmake)
if(VELTRANE_HAVE_FIGURE_MODELS)
  target_compile_definitions(bench_scene_frames PRIVATE VELTRANE_HAVE_FIGURE_MODELS)
endif()
