# The program's place in the user's session: the signals that ask it to end. No Qt.
add_library(orrery_session STATIC ${CMAKE_CURRENT_LIST_DIR}/end_signals.cpp)
