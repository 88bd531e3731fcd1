# The text adaptation engines: the syllable treatment with silent letters and the complex-sound treatment over a
# French text of 100,000 words in the editor control.
tellaro_bench(NAME bench_adaptation SOURCES "${CMAKE_CURRENT_LIST_DIR}/adaptation_bench.cpp" LIBS morello2_core)
