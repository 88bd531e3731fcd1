# Lumiscan_CLI against the tesseract command on the drawn corpus: accuracy, time and peak-memory ratios.
if(TARGET lumiscan_test_support)
    tellaro_bench(NAME bench_lumiscan_corpus SOURCES "${CMAKE_CURRENT_LIST_DIR}/lumiscan_corpus.cpp"
                  LIBS lumiscan_test_support Qt5::Gui)
    target_compile_definitions(bench_lumiscan_corpus PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}"
                                                         TELLARO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    add_dependencies(bench_lumiscan_corpus Lumiscan_CLI)
endif()
