# The screen tools: the OCR zone window, its zone selection and settings, the speaking calculator, the prompter and
# the magnifier windows (windowed).
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/calculator.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/calculator.h"
    "${CMAKE_CURRENT_LIST_DIR}/magnifier_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/magnifier_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/ocr_settings_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prompter.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prompter.h"
    "${CMAKE_CURRENT_LIST_DIR}/ocr_zone_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/screen_selection.h")
