# The application's helpers: the periodic timer thread started and stopped.
tellaro_bench(NAME bench_app SOURCES "${CMAKE_CURRENT_LIST_DIR}/app_bench.cpp" LIBS morello2_base)
