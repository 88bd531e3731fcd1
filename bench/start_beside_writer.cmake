# Morello2's start beside LibreOffice Writer's, on an X display (skipped without one or without a Writer that
# opens windows).
find_package(PkgConfig REQUIRED)
pkg_check_modules(TELLARO_BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
tellaro_bench(NAME bench_start_beside_writer SOURCES "${CMAKE_CURRENT_LIST_DIR}/start_beside_writer_bench.cpp"
              LIBS Qt5::Core PkgConfig::TELLARO_BENCH_XCB)
target_compile_definitions(bench_start_beside_writer PRIVATE TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
