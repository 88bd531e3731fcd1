# Lumiscan_CLI on an A4 page at 300 dpi against the tesseract command, and the in-process pipeline on that page.
tellaro_bench(NAME bench_lumiscan_cli SOURCES "${CMAKE_CURRENT_LIST_DIR}/lumiscan_cli.cpp" LIBS lumiscan_core Qt5::Gui)
target_compile_definitions(bench_lumiscan_cli PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}"
                                                       LUMISCAN_TESSDATA="${TELLARO_TESSDATA_DIR}")
add_dependencies(bench_lumiscan_cli Lumiscan_CLI)
