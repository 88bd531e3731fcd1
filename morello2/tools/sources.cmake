# The screen tools: the zone selection of screen OCR (windowed).
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.h")
