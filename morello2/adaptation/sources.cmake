# The text adaptation engines: character classes, the treatment frame, syllables, complex sounds, lines,
# consonants and vowels, spacing, words, letters and grammar categories, pupil profiles, and the colouring and
# profile windows. Windowless in morello2_base: the character classes, the syllable cut and the grammar categories
# of a word (the dictionary tools use them), the pupil profiles' records and their file.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/char_classes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/char_classes.h"
    "${CMAKE_CURRENT_LIST_DIR}/custom_pronunciations.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/custom_pronunciations.h"
    "${CMAKE_CURRENT_LIST_DIR}/grammar_spans.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/grammar_spans.h"
    "${CMAKE_CURRENT_LIST_DIR}/profile_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profile_file.h"
    "${CMAKE_CURRENT_LIST_DIR}/profiles.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profiles.h"
    "${CMAKE_CURRENT_LIST_DIR}/syllable_cut.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/syllable_cut.h"
    "${CMAKE_CURRENT_LIST_DIR}/treatment_state.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/treatment_state.h")
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/colour_dialogs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_file.h"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/grammar_colouring.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profile_apply.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profile_apply.h"
    "${CMAKE_CURRENT_LIST_DIR}/profile_panel.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profile_panel.h"
    "${CMAKE_CURRENT_LIST_DIR}/profiles_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/syllables.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/syllables.h"
    "${CMAKE_CURRENT_LIST_DIR}/treatment_frame.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/treatment_frame.h"
    "${CMAKE_CURRENT_LIST_DIR}/treatments.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/treatments.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_colours.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_treatments.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_treatments.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_word_spacing.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/word_engines.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/word_engines.h")
# The program's own resources (dialog templates of the colouring windows among them), compiled in once.
if(NOT TARGET morello2_core_morello2_rc AND EXISTS "${CMAKE_SOURCE_DIR}/resources/morello2")
    tellaro_resources(morello2_core "${CMAKE_SOURCE_DIR}/resources/morello2")
endif()
