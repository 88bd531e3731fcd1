# The editor's typing and commands, until they come with their own code; that change
# deletes this file and view_standins.cpp.
target_sources(penwick_core PRIVATE "${CMAKE_CURRENT_LIST_DIR}/view_standins.cpp")
