# The French language engine: the phonetic key over many words, and the loading of the dictionaries.
tellaro_bench(NAME bench_language SOURCES "${CMAKE_CURRENT_LIST_DIR}/language_bench.cpp" LIBS morello2_base)
