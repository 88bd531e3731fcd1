# The screen tools: the OCR zone window and its zone selection (windowed).
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/ocr_zone_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.h")
