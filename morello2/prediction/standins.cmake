# What the editor needs of the prediction subsystem until that subsystem brings it (windowed).
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/view_words.cpp")
