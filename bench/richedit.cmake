# The rich-text layer: RTF load and save of 1 MB and 10 MB (ours, and one written by LibreOffice with lists and
# tables), a colour on every other word of a long text, and one default colour over a long text.
tellaro_bench(NAME bench_richedit SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_richedit.cpp" LIBS platform_richedit)
target_compile_definitions(bench_richedit PRIVATE TELLARO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
