# Word prediction and dictionaries: the dictionary tables, their file loaders and writers, the prediction
# context. Windowless files go to morello2_base, windows to morello2_core.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_files.h"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_tables.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_tables.h"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_context.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/prediction_context.h")
