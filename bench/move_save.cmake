# A save in place whose section outgrows its room, so that the rest of a large file moves, beside
# saves that keep the rest in place (lines shifted through a record, or one page) and beside plain
# writes of the same bytes.
add_executable(move_save_bench ${CMAKE_CURRENT_LIST_DIR}/move_save_bench.cpp)
target_link_libraries(move_save_bench PRIVATE orrery_platform)
orrery_headers(move_save_bench PRIVATE tests)
