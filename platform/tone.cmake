# Tone output: the key click's sound device, through PulseAudio's client library. No Qt. The library
# is opened at run time when the stream is first needed (dlopen), so only its headers are needed here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
find_package(Threads REQUIRED)
add_library(orrery_tone STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tone_pulse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_wave.cpp)
target_include_directories(orrery_tone PRIVATE ${PULSE_INCLUDE_DIRS})
# The stream names the program by its menu entry's id and icon.
target_compile_definitions(orrery_tone PRIVATE ORRERY_APP_ID="${ORRERY_APP_ID}")
target_link_libraries(orrery_tone PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
orrery_headers(orrery_tone PUBLIC)
