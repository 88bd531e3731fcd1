# The writing aid's editor files: the project settings file and the kinds of files (penwick_base); the view's
# file commands and the frame's menus (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/project_file.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/project_file.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/editor_menus.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/editor_menus.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_files.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_formatting.cpp")
