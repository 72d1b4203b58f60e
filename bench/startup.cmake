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
