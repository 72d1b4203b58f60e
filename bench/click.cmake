# The key click from press to the sound server, recorded at a private server's null sink: the first
# click after start, clicks in a row and the first after a long pause, and whether the sink may
# sleep in that pause. `cmake --build <build> --target bench_click` prints the figures. It plays
# into the sound suites' private server, so it is built with the tests.
if(BUILD_TESTING)
    add_executable(click_bench ${CMAKE_CURRENT_LIST_DIR}/click_bench.cpp)
    target_link_libraries(click_bench PRIVATE orrery_beep orrery_tone orrery_pulse_server)
    add_custom_target(bench_click
        COMMAND click_bench --rounds 5 --idle 12 --sink native
        COMMAND click_bench --rounds 5 --idle 12 --sink library
        DEPENDS click_bench
        USES_TERMINAL
        COMMENT "Key clicks from press to the sound server at a null sink, through both sinks")
    # The resident memory that opening the click stream costs, native sink beside the library's:
    # `cmake --build <build> --target bench_click_memory`.
    add_executable(click_memory_bench ${CMAKE_CURRENT_LIST_DIR}/click_memory_bench.cpp)
    target_link_libraries(click_memory_bench PRIVATE orrery_tone orrery_pulse_server)
    add_custom_target(bench_click_memory
        COMMAND click_memory_bench --rounds 11
        DEPENDS click_memory_bench
        USES_TERMINAL
        COMMENT "Resident memory of the click stream, native sink beside the client library's")
endif()
