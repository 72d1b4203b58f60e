# The part of the skin a key press repaints: from the whole painted picture against the packed
# bands kept after the first frame, and the memory each holds.
add_executable(skin_bench ${CMAKE_CURRENT_LIST_DIR}/skin_bench.cpp)
target_link_libraries(skin_bench PRIVATE orrery_window benchmark::benchmark)
