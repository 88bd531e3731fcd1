# The French language engine: word lists, syllable-cut exceptions, phonetic key, numbers in words, grammar
# heuristics, pronunciation lists and the spelling check's logic. Windowless.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/grammar.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/grammar.h"
    "${CMAKE_CURRENT_LIST_DIR}/letter_index.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/letter_index.h"
    "${CMAKE_CURRENT_LIST_DIR}/numbers_in_words.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/numbers_in_words.h"
    "${CMAKE_CURRENT_LIST_DIR}/phonetic_key.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/phonetic_key.h"
    "${CMAKE_CURRENT_LIST_DIR}/pronunciation_lists.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pronunciation_lists.h"
    "${CMAKE_CURRENT_LIST_DIR}/spell_check.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/spell_check.h"
    "${CMAKE_CURRENT_LIST_DIR}/syllable_exceptions.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/syllable_exceptions.h"
    "${CMAKE_CURRENT_LIST_DIR}/word_categories.h"
    "${CMAKE_CURRENT_LIST_DIR}/word_lists.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/word_lists.h")

# The spelling check on the editor's rich-text control and the view's checks.
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/rich_edit_spell_check.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/rich_edit_spell_check.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_spell_check.cpp")
target_link_libraries(morello2_core PUBLIC platform_richedit)
