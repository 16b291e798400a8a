add_executable(bench_ext_init ${CMAKE_CURRENT_LIST_DIR}/ext_init.cpp)
target_link_libraries(bench_ext_init PRIVATE veltrane_kernel veltrane_gl)
