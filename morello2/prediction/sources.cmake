# Word prediction and dictionaries: the dictionary tables, their file loaders and writers, the prediction
# context, list, grammar rules and spelling suggestions. Windowless files go to morello2_base, windows to morello2_core.
target_sources(morello2_base PRIVATE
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
    "${CMAKE_CURRENT_LIST_DIR}/spelling_suggestions.h")
