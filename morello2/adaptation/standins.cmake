# What the editor needs of the adaptation subsystem until that subsystem brings it.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/treatment_state.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/treatment_state.h")
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/view_colours.cpp")
