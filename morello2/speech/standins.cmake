# What the editor needs of the reading-aloud subsystem until that subsystem is built (windowless).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/reading_state.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_state.h")
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/view_reading.cpp")
