# The pop-up menu's first opening, which makes the menu, beside a later opening of the made menu:
# `menu_open_bench` prints the medians of fresh windows in the shipped languages.
add_executable(menu_open_bench ${CMAKE_CURRENT_LIST_DIR}/menu_open_bench.cpp)
target_link_libraries(menu_open_bench PRIVATE orrery_window orrery_lang Qt6::Widgets)
target_compile_definitions(menu_open_bench PRIVATE ORRERY_LANGUAGE_DIR="${CMAKE_BINARY_DIR}/app/languages")
