# Styling the links of About texts of growing size: the time per character should stay flat.
add_executable(about_bench ${CMAKE_CURRENT_LIST_DIR}/about_bench.cpp)
target_link_libraries(about_bench PRIVATE orrery_about benchmark::benchmark)
