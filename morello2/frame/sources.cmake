# The main frame: its window, timers, the ribbon's state, the tool windows it creates and the general
# configuration (windowed).
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/application_looks.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_link.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colouring_link.h"
    "${CMAKE_CURRENT_LIST_DIR}/config_stream.h"
    "${CMAKE_CURRENT_LIST_DIR}/frame_state.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/frame_state.h"
    "${CMAKE_CURRENT_LIST_DIR}/frame_waits.h"
    "${CMAKE_CURRENT_LIST_DIR}/keyboard_settings.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame.h"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_config.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_outside.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_reading.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_text_commands.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_construction.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_timers.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_tools.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_treatments.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_voices.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/main_frame_waits.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/project_link.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_fonts.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/reading_masks.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ribbon_builders.cpp" "${CMAKE_CURRENT_LIST_DIR}/ribbon_builders.h" "${CMAKE_CURRENT_LIST_DIR}/ribbon_install.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ribbon_controls.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/ribbon_controls.h"
    "${CMAKE_CURRENT_LIST_DIR}/tool_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/tool_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/window_placement.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/window_placement.h")

# The tool windows of the other subsystems that the frame creates at start-up: their classes live in their own
# folders and are listed here until those folders list their own files.
target_sources(morello2_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/../adaptation/display_tool_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../adaptation/settings_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../adaptation/settings_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/../prediction/prediction_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../prediction/prediction_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/../speech/reading_actions.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../speech/reading_actions.h"
    "${CMAKE_CURRENT_LIST_DIR}/../speech/speech_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../speech/speech_windows.h"
    "${CMAKE_CURRENT_LIST_DIR}/../tools/screen_tool_windows.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tools/screen_tool_windows.h")

# Morello2's templates, pictures and strings (resources/morello2), once for the whole program.
if(NOT TARGET morello2_core_morello2_rc)
    tellaro_resources(morello2_core "${CMAKE_SOURCE_DIR}/resources/morello2")
endif()
# Every id of those templates, for the program's id header (morello2/app/control_ids.h).
tellaro_template_ids(morello2_base morello2 "${CMAKE_SOURCE_DIR}/resources/morello2")

# The voice list reads the speech engine's voices.
target_link_libraries(morello2_core PUBLIC platform_speech platform_input)
