# The writing aid's syllables and sounds: the cutting, mute letters and complex sounds (penwick_base), and the
# view's colouring commands (penwick_core).
target_sources(penwick_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/sound_engines.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/sound_engines.h")
target_sources(penwick_core PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/colour_dialogs.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/colour_dialogs.h"
    "${CMAKE_CURRENT_LIST_DIR}/colouring.h"
    "${CMAKE_CURRENT_LIST_DIR}/view_colouring.cpp")
