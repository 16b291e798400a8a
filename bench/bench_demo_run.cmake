# The real program run for N seconds: start-up time and frames per second
# per scene, stamped by a small library preloaded into it.
if(TARGET veltrane)
  add_library(bench_swap_stamps SHARED ${CMAKE_CURRENT_LIST_DIR}/swap_stamps.cpp)
  target_link_libraries(bench_swap_stamps PRIVATE ${CMAKE_DL_LIBS})
  add_executable(bench_demo_run ${CMAKE_CURRENT_LIST_DIR}/demo_run.cpp)
  target_link_libraries(bench_demo_run PRIVATE veltrane_demo veltrane_gl)
  add_dependencies(bench_demo_run veltrane bench_swap_stamps)
  target_compile_definitions(bench_demo_run PRIVATE
    VELTRANE_BINARY="$<TARGET_FILE:veltrane>"
    VELTRANE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    SWAP_STAMPS_LIB="$<TARGET_FILE:bench_swap_stamps>")
endif()
