# The writing aid: the suggestions of one keystroke over the real dic.lib read with the writing aid's rules, in the
# engine alone and through the program in hook mode (offscreen, the keys reported by the fake input layer).
tellaro_bench(NAME bench_penwick SOURCES "${CMAKE_CURRENT_LIST_DIR}/penwick_bench.cpp" LIBS penwick_core)
target_compile_definitions(bench_penwick PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
