# Reading aloud: the reading segments and their clock (windowless).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/reading_segments.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_segments.h")
