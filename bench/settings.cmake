# The settings file's load and save, beside plain reads and writes of the same bytes.
add_executable(settings_bench ${CMAKE_CURRENT_LIST_DIR}/settings_bench.cpp)
target_link_libraries(settings_bench PRIVATE orrery_settings benchmark::benchmark)

# The load and save of settings files of a megabyte and more, beside the program's own file.
add_executable(settings_size_bench ${CMAKE_CURRENT_LIST_DIR}/settings_size_bench.cpp)
target_link_libraries(settings_size_bench PRIVATE orrery_settings)
