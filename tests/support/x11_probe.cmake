# The end-to-end scripts' X11 helper: startup notification messages, a task bar's close, server time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB IMPORTED_TARGET xcb)
if(XCB_FOUND)
    add_executable(orrery_x11_probe ${CMAKE_CURRENT_LIST_DIR}/x11_probe.cpp)
    target_link_libraries(orrery_x11_probe PRIVATE PkgConfig::XCB)
endif()
