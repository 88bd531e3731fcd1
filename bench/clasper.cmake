# The magnifier's lens drawing, at every pointer move.
tellaro_bench(NAME bench_clasper_lens SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_clasper_lens.cpp" LIBS clasper_core)
