# The settings file: the calculator's stored state, where it lives, and a reachable window position.
include(GNUInstallDirs)
add_library(orrery_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_location.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp)
orrery_headers(orrery_settings PUBLIC)
target_link_libraries(orrery_settings PUBLIC orrery_engine Qt6::Core PRIVATE orrery_platform Qt6::Gui)
# Where the install rules put the program and its menu entry tells an installed program from a copy.
target_compile_definitions(orrery_settings PRIVATE
    ORRERY_INSTALL_BINDIR="${CMAKE_INSTALL_BINDIR}"
    ORRERY_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}"
    ORRERY_APP_ID="${ORRERY_APP_ID}")
