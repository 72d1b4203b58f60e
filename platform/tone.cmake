# Tone output: the key click's sound device, through PulseAudio's simple API. No Qt. The library is
# opened at run time on the first click (dlopen), so only its headers are needed here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PULSE_SIMPLE REQUIRED IMPORTED_TARGET libpulse-simple)
find_package(Threads REQUIRED)
add_library(orrery_tone STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tone_pulse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_wave.cpp)
target_include_directories(orrery_tone PRIVATE ${PULSE_SIMPLE_INCLUDE_DIRS})
target_link_libraries(orrery_tone PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
orrery_headers(orrery_tone PUBLIC)
