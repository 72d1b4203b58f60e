# Loading language files of growing size and one lookup in each.
add_executable(lang_bench ${CMAKE_CURRENT_LIST_DIR}/lang_bench.cpp)
target_link_libraries(lang_bench PRIVATE orrery_lang benchmark::benchmark)
