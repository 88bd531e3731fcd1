# The writing aid's windowless engine (penwick_base): its character classes, dictionaries over the shared
# prediction tables, configuration file, abbreviations and user dictionaries.
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/abbreviations.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/abbreviations.h"
    "${CMAKE_CURRENT_LIST_DIR}/character_classes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/character_classes.h"
    "${CMAKE_CURRENT_LIST_DIR}/user_dictionaries.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/user_dictionaries.h"
    "${CMAKE_CURRENT_LIST_DIR}/writing_aid_config.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/writing_aid_config.h"
    "${CMAKE_CURRENT_LIST_DIR}/writing_aid_dictionaries.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/writing_aid_dictionaries.h")

# Its windows over those lists (penwick_core): the abbreviations, the add-word window, the dictionary manager.
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/abbreviations_dialog.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/dictionary_dialogs.h"
    "${CMAKE_CURRENT_LIST_DIR}/user_dictionary_dialogs.cpp")

