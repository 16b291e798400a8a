# The demo's music path on the real sound layer: cue callback times against
# the cue plan, per output (lock-step seam, SDL's dummy driver requested, no
# device).
add_executable(bench_music_cues ${CMAKE_CURRENT_LIST_DIR}/music_cues.cpp)
target_link_libraries(bench_music_cues PRIVATE
  veltrane_demo veltrane_gl veltrane_platform_fmod3_testing veltrane_datagen)
target_compile_definitions(bench_music_cues PRIVATE VELTRANE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_music_cues veltrane_data)
