# The program's place in the user's session: one calculator per settings file, the signals that ask
# it to end, and bringing its window forward on X11. No Qt.
add_library(orrery_session STATIC
    ${CMAKE_CURRENT_LIST_DIR}/instance_lock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/end_signals.cpp)
orrery_headers(orrery_session PUBLIC)
# The end signals' watch runs on a thread of its own; the lock's name comes from the path helpers.
find_package(Threads REQUIRED)
target_link_libraries(orrery_session PRIVATE Threads::Threads orrery_platform)

find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_library(orrery_x11 STATIC ${CMAKE_CURRENT_LIST_DIR}/x11_activation.cpp)
orrery_headers(orrery_x11 PUBLIC)
target_link_libraries(orrery_x11 PUBLIC PkgConfig::XCB)
