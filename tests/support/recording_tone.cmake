# The fake tone sink: records what the click thread plays.
find_package(Threads REQUIRED)
add_library(orrery_recording_tone STATIC ${CMAKE_CURRENT_LIST_DIR}/recording_tone.cpp)
target_link_libraries(orrery_recording_tone PUBLIC Threads::Threads)
