# The writing aid's reading aloud: the reading range, plain typography and segments (penwick_base); the view's
# reading commands, its voices, the speech settings window and the reading tool bar (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/reading_state.h"
    "${CMAKE_CURRENT_LIST_DIR}/reading_text.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_text.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/speech_settings_dialog.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/speech_settings_dialog.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_read_all.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_voices.cpp")
