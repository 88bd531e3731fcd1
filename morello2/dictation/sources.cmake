# Dictation: the voice-command list and its file, the recognised text and its commands, the addresses a
# dictation opens (windowless).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/dictation_addresses.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictation_addresses.h"
    "${CMAKE_CURRENT_LIST_DIR}/recognized_text.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/recognized_text.h"
    "${CMAKE_CURRENT_LIST_DIR}/voice_command_list.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/voice_command_list.h")
# The recognition settings window with its voice-command list editor (windowed).
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/recognition_settings_window.cpp")
# The hand-over of dictated text into another window or the editor (windowed).
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/text_hand_over.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/text_hand_over.h")
# The dictation bar and the dictation session (windowed).
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/dictation_bar.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_bar.h"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_bar_display.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_bar_target.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_session.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_session.h"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_session_start.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_page.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_page.h"
                                     "${CMAKE_CURRENT_LIST_DIR}/dictation_poll.cpp")
