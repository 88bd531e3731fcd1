# The application shell's windowless helpers: regular expressions, the trace log and small helpers, the timer.
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/helpers.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/helpers.h"
    "${CMAKE_CURRENT_LIST_DIR}/lr_timer.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/lr_timer.h"
    "${CMAKE_CURRENT_LIST_DIR}/regex.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/regex.h")
target_sources(morello2_base PRIVATE "${CMAKE_CURRENT_LIST_DIR}/send_key.cpp" "${CMAKE_CURRENT_LIST_DIR}/send_key.h")
target_link_libraries(morello2_base PUBLIC platform_input)
