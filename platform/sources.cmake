# The sources of platform/'s core library, read by this folder's build and by the fuzz build. The
# profile files and their codecs use no Qt; the locale's separators do.
set(orrery_profile_sources
    atomic_file.cpp
    file_operations.cpp
    save_record.cpp
    text_codec.cpp
    file_read.cpp
    path_text.cpp
    path_resolve.cpp
    profile_file.cpp
    profile_location.cpp
    profile_text.cpp)
list(TRANSFORM orrery_profile_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
set(orrery_platform_sources ${orrery_profile_sources} ${CMAKE_CURRENT_LIST_DIR}/locale_separators.cpp)
