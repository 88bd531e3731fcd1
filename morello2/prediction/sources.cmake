# Word prediction and dictionaries: the dictionary tables, their file loaders and writers, the prediction
# context, list, grammar rules and spelling suggestions (windowless, morello2_base); the suggestion and spelling
# windows, the prediction while typing and the editor's context menu (morello2_core).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/abbreviation_list_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/abbreviation_list_file.h"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_files.h"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_tables.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_tables.h"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_context.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_context.h"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_list.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_list.h"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_rules.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_rules.h"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_settings.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_settings.h"
    "${CMAKE_CURRENT_LIST_DIR}/spelling_suggestions.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/spelling_suggestions.h"
    "${CMAKE_CURRENT_LIST_DIR}/voice_notes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/voice_notes.h"
    "${CMAKE_CURRENT_LIST_DIR}/word_lookups.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/word_lookups.h")
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/prediction_settings_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/spelling_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_context_menu.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_prediction.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_voice_notes.cpp")
