# Opening documents through the outside converters: a 300-page e-book and a 100-page PDF, against LibreOffice
# opening the same files headless.
tellaro_bench(NAME bench_documents SOURCES "${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp" LIBS morello2_core)
