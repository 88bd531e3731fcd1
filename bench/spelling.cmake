# Spelling suggestions: how often the word meant comes first, and within five, for sound-alike misspellings of
# the common words of French prose; hunspell-fr's suggestions on the same list beside them when it is installed.
pkg_check_modules(BENCH_HUNSPELL IMPORTED_TARGET hunspell)
tellaro_bench(NAME bench_spelling SOURCES "${CMAKE_CURRENT_LIST_DIR}/spelling_bench.cpp" LIBS morello2_base)
target_compile_definitions(bench_spelling PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
if(BENCH_HUNSPELL_FOUND)
    target_link_libraries(bench_spelling PRIVATE PkgConfig::BENCH_HUNSPELL)
    target_compile_definitions(bench_spelling PRIVATE TELLARO_BENCH_HUNSPELL=1)
endif()
