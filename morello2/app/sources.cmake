# The application shell: windowless helpers (regular expressions, trace log, timer, file formats and rules)
# in morello2_base; the application object, documents, the editor view and the widgets in morello2_core.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/app_globals.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/app_globals.h"
    "${CMAKE_CURRENT_LIST_DIR}/editor_rules.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/editor_rules.h"
    "${CMAKE_CURRENT_LIST_DIR}/helpers.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/helpers.h"
    "${CMAKE_CURRENT_LIST_DIR}/lr_timer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/lr_timer.h"
    "${CMAKE_CURRENT_LIST_DIR}/project_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/project_file.h"
    "${CMAKE_CURRENT_LIST_DIR}/regex.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/regex.h")
target_sources(morello2_base PRIVATE "${CMAKE_CURRENT_LIST_DIR}/send_key.cpp" "${CMAKE_CURRENT_LIST_DIR}/send_key.h")
target_link_libraries(morello2_base PUBLIC platform_input)
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/find_replace_dialog.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/find_replace_dialog.h"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_app.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_app.h"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_doc.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_doc.h"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_view.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/morello2_view.h"
    "${CMAKE_CURRENT_LIST_DIR}/outside_tools.h"
    "${CMAKE_CURRENT_LIST_DIR}/panes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/panes.h"
    "${CMAKE_CURRENT_LIST_DIR}/picture_ex.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/picture_ex.h"
    "${CMAKE_CURRENT_LIST_DIR}/profile_tree.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/profile_tree.h"
    "${CMAKE_CURRENT_LIST_DIR}/splash.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/splash.h"
    "${CMAKE_CURRENT_LIST_DIR}/text_progress.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/text_progress.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_char_format.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_edit_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_file_policy.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_outside_tools.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_page.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_para_format.cpp")
