# The sources of keypad/, read by this folder's build and by the fuzz build.
set(orrery_keypad_sources
    entry_line.cpp
    key_bindings.cpp
    key_table.cpp
    keyboard_map.cpp
    keypad.cpp
    prompts.cpp
    soft_menus.cpp
    trace_line.cpp)
list(TRANSFORM orrery_keypad_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
