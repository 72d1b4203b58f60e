# A CLIPBOARD owner that never answers, for the end-to-end tests of paste.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB IMPORTED_TARGET xcb)
if(XCB_FOUND)
    add_executable(hung_clipboard_owner ${CMAKE_CURRENT_LIST_DIR}/hung_clipboard_owner.cpp)
    target_link_libraries(hung_clipboard_owner PRIVATE PkgConfig::XCB)
endif()
