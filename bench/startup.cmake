# Start-up of the whole calculator under Xvfb beside a bare Qt program of the same size:
# `cmake --build <build> --target bench_startup` prints the medians and ratios.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(bench_startup_bare ${CMAKE_CURRENT_LIST_DIR}/startup/bare_window.cpp)
target_link_libraries(bench_startup_bare PRIVATE Qt6::Widgets)
add_executable(bench_startup_measure ${CMAKE_CURRENT_LIST_DIR}/startup/measure_startup.cpp)
target_link_libraries(bench_startup_measure PRIVATE PkgConfig::XCB)
add_custom_target(bench_startup
    COMMAND bench_startup_measure --runs 21 $<TARGET_FILE:bench_startup_bare> $<TARGET_FILE:orrery>
    DEPENDS bench_startup_measure bench_startup_bare orrery
    USES_TERMINAL
    COMMENT "Start-up of the calculator beside a bare Qt window")

# The settings files of a megabyte and of twenty beside the program's own: their load and save in
# the process, then the whole program's start-up and close (g EXIT) with each of them.
set(settings_files ${CMAKE_CURRENT_BINARY_DIR}/settings-files)
add_custom_target(bench_settings_size
    COMMAND settings_size_bench --write-files ${settings_files}
    COMMAND bench_startup_measure --runs 11 --close
            --settings ${settings_files}/settings-0.ini --settings ${settings_files}/settings-1.ini
            --settings ${settings_files}/settings-2.ini --settings ${settings_files}/settings-3.ini
            --settings ${settings_files}/settings-4.ini $<TARGET_FILE:orrery>
    DEPENDS settings_size_bench bench_startup_measure orrery
    USES_TERMINAL
    COMMENT "Settings files of a megabyte and more beside the program's own file")
