# The cost of one key press through the keypad, beside one rendering of a value.
add_executable(keypad_bench ${CMAKE_CURRENT_LIST_DIR}/keypad_bench.cpp)
target_link_libraries(keypad_bench PRIVATE orrery_keypad benchmark::benchmark)
