# Small functions every folder's CMakeLists.txt uses: optional folders, tests and benchmarks.

# Adds a folder when it has a CMakeLists.txt, so the tree can grow one folder at a time.
function(tellaro_subdirectory dir)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
        add_subdirectory(${dir})
    endif()
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, in name order.
function(tellaro_all_subdirectories)
    file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# tellaro_missing(<message>...): a package or data source the whole suite needs is missing. The message names it;
# given in several strings, they are joined. It stops the configuration (TELLARO_REQUIRE_ALL, the default) or,
# when a partial build was asked for, warns.
function(tellaro_missing)
    set(message "")
    math(EXPR last "${ARGC} - 1")
    foreach(i RANGE ${last})
        string(APPEND message "${ARGV${i}}")
    endforeach()
    if(TELLARO_REQUIRE_ALL)
        message(FATAL_ERROR "${message}\n./tellaro setup installs the packages of deps/debian-packages.txt; "
                            "configure with -DTELLARO_REQUIRE_ALL=OFF to build without it.")
    else()
        message(WARNING "${message}")
    endif()
endfunction()

# tellaro_test(NAME <name> SOURCES ... [LIBS ...] [MODE plain|offscreen|x11] [WINDOW_MANAGER] [TIMEOUT s] [SHARDS n])
# One test program, one ctest entry (or n entries <name>_0 .. <name>_<n-1> with SHARDS, each running its share of the
# program's tests, so a long GUI program runs on several cores and stays well under its timeout). MODE offscreen runs
# Qt without a display; MODE x11 runs it on its own Xvfb display so X11 tests run in parallel; with WINDOW_MANAGER a
# window manager (openbox) runs on that display too, for the tests of what a window manager changes (frames,
# activation, moves). Tests that bring their own main() link GTest::gtest, others get gtest_main (add LIBS
# GTest::gtest_main yourself only if you have no main). Every test links tests/support (#include
# "support/bounded_wait.h" and the like).
# The folders a test program keeps its settings, data, logs and caches in, under the build tree: programs (and
# shards of one program) run side by side by ctest never share a browser profile or a settings lock, and the
# developer's own pupils' files are never touched.
function(tellaro_test_home_env name out)
    set(home "${CMAKE_BINARY_DIR}/test-homes/${name}")
    foreach(place config data state cache)
        file(MAKE_DIRECTORY "${home}/${place}")
    endforeach()
    set(${out} "XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_STATE_HOME=${home}/state;XDG_CACHE_HOME=${home}/cache" PARENT_SCOPE)
endfunction()

# The sanitizer build's test environment: undefined behaviour fails the test like a memory fault, and the
# libraries' own one-off leaks at exit are not reported. A test that sets its ENVIRONMENT itself appends it.
set(TELLARO_SANITIZER_TEST_ENV "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

function(tellaro_test)
    cmake_parse_arguments(T "OWN_MAIN;WINDOW_MANAGER" "NAME;MODE;TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
    if(NOT T_MODE)
        set(T_MODE plain)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests-bin")
    if(T_OWN_MAIN)
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tellaro_test_support GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tellaro_test_support GTest::gtest GTest::gmock
                                                GTest::gtest_main)
    endif()
    target_compile_definitions(${T_NAME} PRIVATE
        TELLARO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        TELLARO_BIN_DIR="${TELLARO_BIN_DIR}")
    # Every program runs through run-gtest.sh, which turns a run with skipped tests into ctest's "skipped" (77).
    if(T_MODE STREQUAL "x11" AND T_WINDOW_MANAGER)
        set(command "${CMAKE_SOURCE_DIR}/tests/run-x11.sh" --window-manager $<TARGET_FILE:${T_NAME}>)
    elseif(T_MODE STREQUAL "x11")
        set(command "${CMAKE_SOURCE_DIR}/tests/run-x11.sh" $<TARGET_FILE:${T_NAME}>)
    else()
        set(command $<TARGET_FILE:${T_NAME}>)
    endif()
    # OpenMP reads its limit when the library loads, before main(): Tesseract's threads must be bounded here, or
    # they spin against each other while ctest runs many programs at once.
    set(env "TELLARO_TEST=1;OMP_THREAD_LIMIT=1;TELLARO_SKIP_DIR=${CMAKE_BINARY_DIR}/test-skips")
    if(T_MODE STREQUAL "offscreen")
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(TELLARO_SANITIZE)
        list(APPEND env ${TELLARO_SANITIZER_TEST_ENV})
        # On a display, the OpenGL driver Qt loads is unloaded when the display closes, before the leak check:
        # what it kept looks leaked and cannot be told from ours (no names are left for its code). The leaks
        # are checked in the other test programs.
        if(T_MODE STREQUAL "x11")
            list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
        endif()
    endif()
    if(NOT T_SHARDS OR T_SHARDS LESS 2)
        tellaro_test_home_env(${T_NAME} home_env)
        add_test(NAME ${T_NAME} COMMAND "${CMAKE_SOURCE_DIR}/tests/run-gtest.sh" ${T_NAME} ${command})
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env};${home_env}"
            SKIP_RETURN_CODE 77)
        if(T_MODE STREQUAL "x11")
            set_tests_properties(${T_NAME} PROPERTIES LABELS x11)
        endif()
    else()
        math(EXPR last "${T_SHARDS} - 1")
        foreach(index RANGE ${last})
            tellaro_test_home_env(${T_NAME}_${index} home_env)
            add_test(NAME ${T_NAME}_${index} COMMAND "${CMAKE_SOURCE_DIR}/tests/run-gtest.sh" ${T_NAME}_${index}
                ${command})
            set_tests_properties(${T_NAME}_${index} PROPERTIES TIMEOUT ${T_TIMEOUT} SKIP_RETURN_CODE 77
                ENVIRONMENT "${env};${home_env};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
            if(T_MODE STREQUAL "x11")
                set_tests_properties(${T_NAME}_${index} PROPERTIES LABELS x11)
            endif()
        endforeach()
    endif()
endfunction()

# tellaro_screens(NAME <name> SOURCES ... [LIBS ...]): a program that draws windows and keeps their pictures in
# build/screenshots for a look by eye. It asserts nothing worth a test, so it is no ctest entry: ./tellaro screens
# builds and runs every such program (build/screens-bin) on a display.
function(tellaro_screens)
    cmake_parse_arguments(S "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${S_NAME} ${S_SOURCES})
    set_target_properties(${S_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/screens-bin")
    target_link_libraries(${S_NAME} PRIVATE ${S_LIBS} tellaro_test_support GTest::gtest GTest::gmock)
    target_compile_definitions(${S_NAME} PRIVATE
        TELLARO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        TELLARO_BIN_DIR="${TELLARO_BIN_DIR}"
        TELLARO_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
endfunction()

# tellaro_bench(NAME <name> SOURCES ... [LIBS ...]): a Google Benchmark program in build/bench-bin.
function(tellaro_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench-bin")
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tellaro_resources(TARGET FOLDER): a folder of resources/ compiled into a target.
include("${CMAKE_SOURCE_DIR}/resources/TellaroResources.cmake")
