# The sources of engine/, read by this folder's build and by the fuzz build.
set(orrery_engine_sources
    stack.cpp
    extended_math.cpp
    operations.cpp
    trig.cpp
    hours.cpp
    gamma.cpp
    decimal_digits.cpp
    number_format.cpp
    number_text.cpp)
list(TRANSFORM orrery_engine_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
