# The screen tools: the lens that follows the spoken word, one word at a time over a 50-page text.
tellaro_bench(NAME bench_follow_lens SOURCES "${CMAKE_CURRENT_LIST_DIR}/follow_lens_bench.cpp" LIBS morello2_core)
