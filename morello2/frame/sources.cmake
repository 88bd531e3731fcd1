# The main frame: its window, timers and the ribbon's state (windowed).
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame.h"
    "${CMAKE_CURRENT_LIST_DIR}/ribbon_controls.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ribbon_controls.h")
