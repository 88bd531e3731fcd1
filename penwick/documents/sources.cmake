# The writing aid's editor files: the project settings file and the kinds of files (penwick_base); the view's
# file commands, the frame's menus and the web browser
# window (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/project_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/project_file.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/editor_menus.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/editor_menus.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_formatting.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/web_browser_dialog.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/web_browser_dialog.h")
# The browser window places the shared embedded browser.
target_link_libraries(penwick_core PUBLIC platform_web)
