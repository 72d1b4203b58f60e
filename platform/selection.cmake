# The X11 clipboard selection read on a connection of its own, off the UI thread: links libxcb.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
find_package(Threads REQUIRED)
add_library(orrery_selection STATIC ${CMAKE_CURRENT_LIST_DIR}/x11_selection.cpp)
orrery_headers(orrery_selection PUBLIC)
target_link_libraries(orrery_selection PUBLIC Threads::Threads PRIVATE PkgConfig::XCB orrery_codec)
