# The settings file: the calculator's stored state, where it lives, and a reachable window position.
add_library(orrery_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp)
orrery_headers(orrery_settings PUBLIC)
target_link_libraries(orrery_settings PUBLIC orrery_engine Qt6::Core PRIVATE orrery_platform)
