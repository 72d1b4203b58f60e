# The key click from press to the sound server, recorded at a private server's null sink: the first
# click after start, clicks in a row and the first after a long pause, and whether the sink may
# sleep in that pause. `cmake --build <build> --target bench_click` prints the figures. It plays
# into the sound suites' private server, so it is built with the tests.
if(BUILD_TESTING)
    add_executable(click_bench ${CMAKE_CURRENT_LIST_DIR}/click_bench.cpp)
    target_link_libraries(click_bench PRIVATE orrery_beep orrery_tone orrery_pulse_server)
    add_custom_target(bench_click
        COMMAND click_bench --rounds 5 --idle 12
        DEPENDS click_bench
        USES_TERMINAL
        COMMENT "Key clicks from press to the sound server at a null sink")
endif()
