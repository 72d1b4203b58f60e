# The full state that both settings benchmarks load and save (header only).
add_library(orrery_bench_settings_state INTERFACE)
orrery_headers(orrery_bench_settings_state INTERFACE)
orrery_headers(orrery_bench_settings_state INTERFACE tests)
target_link_libraries(orrery_bench_settings_state INTERFACE orrery_settings)

# The settings file's load and save, beside plain reads and writes of the same bytes.
add_executable(settings_bench ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp)
target_link_libraries(settings_bench PRIVATE orrery_bench_settings_state benchmark::benchmark)

# The load and save of settings files of a megabyte and more, beside the program's own file.
add_executable(settings_size_bench ${CMAKE_CURRENT_LIST_DIR}/settings_size_bench.cpp)
target_link_libraries(settings_size_bench PRIVATE orrery_bench_settings_state)
