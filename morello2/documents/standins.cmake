# What the editor needs of the documents subsystem until that subsystem is built (windowless).
target_sources(morello2_base PRIVATE
    "${CMAKE_CURRENT_LIST_DIR}/document_services.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/document_services.h")
