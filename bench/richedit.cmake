# The rich-text layer: RTF load and save of 1 MB and 10 MB, a colour on every other word of a long text, and one
# default colour over a long text.
tellaro_bench(NAME bench_richedit SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_richedit.cpp" LIBS platform_richedit)
