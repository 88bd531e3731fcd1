# Morello2 as a pupil waits for it: the start to a usable window, opening and saving a 300-page RTF, the work
# backup after a key, a key typed in a long coloured text, the spelling check switched on, the start of a
# reading, a profile chosen in the ribbon, and a 14 MB RTF naming 100,000 fonts opened and restored from the work
# backup at the next start.
tellaro_bench(NAME bench_morello2_frame SOURCES "${CMAKE_CURRENT_LIST_DIR}/morello2_frame_bench.cpp" LIBS morello2_core)
target_compile_definitions(bench_morello2_frame PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
