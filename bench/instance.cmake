# The keys' answer time while another process floods the instance socket, beside the keys without a
# flood: `instance_flood_bench` prints both with their ratio, and the descriptors and memory held.
add_executable(instance_flood_bench ${CMAKE_CURRENT_LIST_DIR}/instance_flood_bench.cpp)
orrery_headers(instance_flood_bench PRIVATE tests)
target_link_libraries(instance_flood_bench PRIVATE orrery_window orrery_about orrery_session orrery_recording_tone)
