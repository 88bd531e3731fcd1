# The writing aid's editor: typing in it and its commands. The character names and reading tags need no window
# (penwick_base); the view's methods of typing, its commands, context menu and mouse go with the view
# (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/reading_tags.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_tags.h"
    "${CMAKE_CURRENT_LIST_DIR}/typed_character_names.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/typed_character_names.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/view_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_typing.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_word_list_windows.cpp")
