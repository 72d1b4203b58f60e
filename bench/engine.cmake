# The engine's operations and display texts, each beside snprintf of the same value.
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine_bench.cpp)
target_link_libraries(engine_bench PRIVATE orrery_engine benchmark::benchmark)
# x! for arguments read from standard input, for tools/gamma_accuracy.py.
add_executable(gamma_accuracy ${CMAKE_CURRENT_LIST_DIR}/gamma_accuracy.cpp)
target_link_libraries(gamma_accuracy PRIVATE orrery_engine)
