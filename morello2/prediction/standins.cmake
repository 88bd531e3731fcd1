# What the editor needs of the prediction subsystem until that subsystem brings it (windowed): the words around a
# position, and the removal of link markup.
target_sources(morello2_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/view_words.cpp"
                                     "${CMAKE_CURRENT_LIST_DIR}/view_links.cpp")
