# The sources of settings/, read by this folder's build and by the fuzz build. The settings file
# itself uses no Qt; its location and the window's placement do.
set(orrery_settings_file_sources ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp)
set(orrery_settings_sources
    ${orrery_settings_file_sources}
    ${CMAKE_CURRENT_LIST_DIR}/settings_location.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp)
