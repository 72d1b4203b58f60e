# How long the keys wait while a large settings file is saved, with the save on the window's thread
# and on the settings' own thread.
add_executable(save_keys_bench ${CMAKE_CURRENT_LIST_DIR}/save_keys_bench.cpp)
target_link_libraries(save_keys_bench PRIVATE orrery_window orrery_tone Qt6::Widgets)
