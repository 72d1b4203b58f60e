# Tone output: the key click's sound device. No Qt. The sink speaks the sound server's native
# protocol on its socket itself; where it cannot, PulseAudio's client library takes over, opened at
# run time (dlopen), so only the library's headers are needed here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
find_package(Threads REQUIRED)
add_library(orrery_tone STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tone_burst.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_native.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_native_address.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_native_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_native_wire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_pulse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tone_wave.cpp)
target_include_directories(orrery_tone PRIVATE ${PULSE_INCLUDE_DIRS})
# The stream names the program by its menu entry's id and icon.
target_compile_definitions(orrery_tone PRIVATE ORRERY_APP_ID="${ORRERY_APP_ID}")
# The configuration and cookie files are read as every file that other data names.
target_link_libraries(orrery_tone PUBLIC Threads::Threads ${CMAKE_DL_LIBS} PRIVATE orrery_platform)
orrery_headers(orrery_tone PUBLIC)
