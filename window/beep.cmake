# The key-click thread: waits for pings from the window and plays each click through a tone sink.
find_package(Threads REQUIRED)
add_library(orrery_beep STATIC ${CMAKE_CURRENT_LIST_DIR}/beep_thread.cpp)
orrery_headers(orrery_beep PUBLIC)
# The click thread plays through the tone interface of platform/.
target_link_libraries(orrery_beep PUBLIC Threads::Threads orrery_platform)
