# Word prediction: the list for one keystroke over the real dic.lib, and the keystroke saving rate of the list.
tellaro_bench(NAME bench_prediction SOURCES "${CMAKE_CURRENT_LIST_DIR}/prediction_bench.cpp" LIBS morello2_base)
target_compile_definitions(bench_prediction PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
