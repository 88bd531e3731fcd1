# Applying a pupil profile of six rows to a French text of 100,000 words in the editor view.
tellaro_bench(NAME bench_profiles SOURCES "${CMAKE_CURRENT_LIST_DIR}/profiles_bench.cpp" LIBS morello2_core)
