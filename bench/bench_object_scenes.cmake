add_executable(bench_object_scenes ${CMAKE_CURRENT_LIST_DIR}/object_scenes.cpp)
target_link_libraries(bench_object_scenes PRIVATE veltrane_demo veltrane_gl)
target_compile_definitions(bench_object_scenes PRIVATE
  VELTRANE_BUILT_DATA="${CMAKE_BINARY_DIR}/Data.bin")
