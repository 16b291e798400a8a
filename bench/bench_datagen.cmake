add_executable(datagen_bench ${CMAKE_CURRENT_LIST_DIR}/datagen_bench.cpp)
target_link_libraries(datagen_bench PRIVATE veltrane_datagen veltrane_resources veltrane_fakegl)
target_compile_definitions(datagen_bench PRIVATE VELTRANE_FONT_DIR="${VELTRANE_FONT_DIR}")
