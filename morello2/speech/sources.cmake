# Reading aloud: the reading segments, the speech units, numbers, the lexicon and reading by syllables
# (windowless); the view's reading engine (with the windows).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/lexicon.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/lexicon.h"
    "${CMAKE_CURRENT_LIST_DIR}/numbers_for_reading.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/numbers_for_reading.h"
    "${CMAKE_CURRENT_LIST_DIR}/reading_segments.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_segments.h"
    "${CMAKE_CURRENT_LIST_DIR}/reading_state.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_state.h"
    "${CMAKE_CURRENT_LIST_DIR}/speech_units.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/speech_units.h")
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/external_reading.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/external_reading.h"
    "${CMAKE_CURRENT_LIST_DIR}/pronunciation_rewriting.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pronunciation_rewriting.h"
    "${CMAKE_CURRENT_LIST_DIR}/reading_bar.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_bar.h"
    "${CMAKE_CURRENT_LIST_DIR}/typing_echo.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/typing_echo.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading_engine.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading_tools.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading_tools.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_reading_tools_mouse.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_typing.cpp")
# Sound: the WAV sample stores, the wave engine, the sound recorder and the spoken-note window.
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/audio_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/sound_recorder.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/voice_note_recorder.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/wave_engine.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/wave_engine.h"
    "${CMAKE_CURRENT_LIST_DIR}/wave_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/wave_files.h")
