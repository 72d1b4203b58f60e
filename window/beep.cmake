# The key-click thread: waits for pings from the window and plays each click through a tone sink.
find_package(Threads REQUIRED)
add_library(orrery_beep STATIC ${CMAKE_CURRENT_LIST_DIR}/beep_thread.cpp)
target_link_libraries(orrery_beep PUBLIC Threads::Threads)
