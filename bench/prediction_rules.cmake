# What the grammar of the prediction list gains and costs: the keystroke saving of the list against a list by
# frequency alone over the same dic.lib, and the keys the grammar loses where the previous word has no category.
tellaro_bench(NAME bench_prediction_rules SOURCES "${CMAKE_CURRENT_LIST_DIR}/prediction_rules_bench.cpp"
              LIBS morello2_base)
target_compile_definitions(bench_prediction_rules PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
