# Penwick's program: the keyboard hook records and the keystroke synthesis, and its use of the prediction engine
# (windowless, penwick_base); the application, the editor frame, the view with its modes, typing follow-up and
# hook mode, the suggestion window and its settings (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/keyboard_hook.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/keyboard_hook.h"
    "${CMAKE_CURRENT_LIST_DIR}/key_synthesis.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/key_synthesis.h"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_engine.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_engine.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/penwick_app.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/penwick_app.h"
    "${CMAKE_CURRENT_LIST_DIR}/penwick_view.h"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_config.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_window.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/suggestion_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_configuration.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_core.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_hook.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_modes.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/view_typing_follow.cpp")
target_link_libraries(penwick_core PUBLIC platform_speech)
tellaro_resources(penwick_core "${CMAKE_SOURCE_DIR}/resources/penwick")
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/standins.cmake")
    include("${CMAKE_CURRENT_LIST_DIR}/standins.cmake")
endif()
