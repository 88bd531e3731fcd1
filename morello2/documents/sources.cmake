# Documents: opening every kind of file through the outside converters, the repair of converted text, the work
# backup, the frame's document commands, the word-processor automation layer, the update check, the folder
# operations, the web-page import, the browser window and the grammar corrector's link.
# Windowless: the services the editor calls, the kinds of files, the repair table, the automation layer.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/document_kinds.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/document_kinds.h"
    "${CMAKE_CURRENT_LIST_DIR}/document_services.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/document_services.h"
    "${CMAKE_CURRENT_LIST_DIR}/pdf_paragraphs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/pdf_paragraphs.h"
    "${CMAKE_CURRENT_LIST_DIR}/text_repair.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/text_repair.h"
    "${CMAKE_CURRENT_LIST_DIR}/word_automation.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/word_automation.h")

# With the windows: the opener, the converters, the frame's commands, the named documents and the backup.
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/document_opener.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/document_opener.h"
    "${CMAKE_CURRENT_LIST_DIR}/antidote_link.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/antidote_link.h"
    "${CMAKE_CURRENT_LIST_DIR}/document_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/folder_ops.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/folder_ops.h"
    "${CMAKE_CURRENT_LIST_DIR}/frame_document_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/frame_small_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/irregular_words.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/irregular_words.h"
    "${CMAKE_CURRENT_LIST_DIR}/named_documents.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/named_documents.h"
    "${CMAKE_CURRENT_LIST_DIR}/outside_converters.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/outside_converters.h"
    "${CMAKE_CURRENT_LIST_DIR}/reformat_views.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/updates.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/updates.h"
    "${CMAKE_CURRENT_LIST_DIR}/web_browser.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/web_browser.h"
    "${CMAKE_CURRENT_LIST_DIR}/web_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/web_import.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/web_import.h"
    "${CMAKE_CURRENT_LIST_DIR}/work_backup.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/work_backup.h")
