# Shared build rules: warnings, sanitizers, and one helper per kind of target.

set(ZEPHAL_WARNINGS -Wall -Wextra)
# Math code relies on exact IEEE semantics (NaN comparisons): never allow fast-math.
set(ZEPHAL_FLOAT_FLAGS -fno-fast-math -ffp-contract=off)

if(ZEPHAL_SANITIZE STREQUAL "address")
    # The dynamic-type check (vptr) is left out: it costs about a sixth of every compile here, and the
    # use of a destroyed or wrong object it would see is AddressSanitizer's to find.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
elseif(ZEPHAL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ZEPHAL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "ZEPHAL_SANITIZE must be empty, address or thread")
endif()
if(ZEPHAL_LIBFUZZER)
    # Coverage for the libraries under test as well, not only for the fuzz targets themselves.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Relative relocations packed (DT_RELR): the loader reads a table of a few kilobytes instead of one of
# megabytes (the module's 82,000 pointers), which every process that maps the module kept resident.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZEPHAL_LINKER_PACKS_RELOCATIONS)
if(ZEPHAL_LINKER_PACKS_RELOCATIONS)
    add_link_options(-Wl,-z,pack-relative-relocs)
endif()

function(zephal_target_defaults target)
    target_compile_options(${target} PRIVATE ${ZEPHAL_WARNINGS} ${ZEPHAL_FLOAT_FLAGS})
endfunction()

# zephal_add_library(<name> [SHARED] [DEPS <libs...>] [EXTRA_SOURCES <files...>])
# Builds every .cpp of the calling folder (recursively) into one static library; headers are
# included as "<Folder>/<File>.h" relative to the folder's parent. SHARED makes it a shared library
# instead, for a stand-in of what a real system has once per process (the window system): the host
# and every module it loads then share its one copy. Static libraries it links stay private to it
# (their symbols are not exported), so their users keep their own copies.
function(zephal_add_library name)
    cmake_parse_arguments(ARG "SHARED" "" "DEPS;EXTRA_SOURCES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(ARG_SHARED)
        add_library(${name} SHARED ${sources} ${ARG_EXTRA_SOURCES})
        target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
        if(ZEPHAL_SANITIZE STREQUAL "")
            target_link_options(${name} PRIVATE -Wl,--no-undefined)
        endif()
    else()
        add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
    endif()
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${name} PUBLIC ${parent})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    zephal_target_defaults(${name})
endfunction()

# zephal_check_only(<target>): the target's sources are compiled only to be checked, not into code
# (cmake/check-only: the compiler's -fsyntax-only, an empty object file in place of each object).
# The threads-only build so compiles every test, tool and fuzz target it neither links nor runs, so
# that its compiler, which is not the main build's, reads the whole tree: a source either compiler
# rejects fails the test command.
function(zephal_check_only target)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/check-only)
endfunction()

# zephal_add_test_executable(<name> <sources...>): a test or tool executable; in the threads-only
# build an object library of the same sources instead, compiled only to be checked. A caller that
# adds tests for it returns first in the threads-only build.
function(zephal_add_test_executable name)
    if(ZEPHAL_THREADS_ONLY)
        add_library(${name} OBJECT ${ARGN})
        zephal_check_only(${name})
    else()
        add_executable(${name} ${ARGN})
    endif()
endfunction()

# zephal_add_tests(<Folder> DEPS <libs...>)
# Every test executable links the shared helpers of Tests/Support (zephal_testsupport); one that
# counts allocations names zephal_allocation_counter among its DEPS.
# Every *Test.cpp of Tests/<Folder> goes into <folder>_tests (label <Folder>), except
# *ThreadsTest.cpp, which go into <folder>_threads_tests (labels <Folder> and threads) so that
# the ThreadSanitizer build can build and run just those. Files named *SlowTest.cpp are
# labelled slow as well. The folder's support/*.cpp are compiled once, into the object library
# <folder>_test_support, which every executable of the folder links. A sub-folder with a
# CMakeLists.txt of its own builds its own targets: none of its files is taken here.
function(zephal_add_tests folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    string(TOLOWER ${folder} lower)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
    file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
    file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(lists ${nested_lists})
        get_filename_component(nested ${lists} DIRECTORY)
        foreach(list_name all support)
            set(kept "")
            foreach(f ${${list_name}})
                string(FIND "${f}" "${nested}/" at)
                if(NOT at EQUAL 0)
                    list(APPEND kept ${f})
                endif()
            endforeach()
            set(${list_name} ${kept})
        endforeach()
    endforeach()
    set(plain "")
    set(threaded "")
    set(slow "")
    foreach(f ${all})
        if(f MATCHES "ThreadsTest\\.cpp$")
            list(APPEND threaded ${f})
        elseif(f MATCHES "SlowTest\\.cpp$")
            list(APPEND slow ${f})
        else()
            list(APPEND plain ${f})
        endif()
    endforeach()
    set(support_library "")
    if(support AND (plain OR slow OR threaded))
        set(support_library ${lower}_test_support)
        add_library(${support_library} OBJECT ${support})
        _zephal_test_usage(${support_library} PUBLIC "${ARG_DEPS}")
        # The threads-only build compiles the helpers for real only where a threaded test uses them.
        if(ZEPHAL_THREADS_ONLY AND NOT threaded)
            zephal_check_only(${support_library})
        endif()
    endif()
    _zephal_test_exe(${lower}_tests "${folder}" "${plain}" "${support_library}" "${ARG_DEPS}")
    _zephal_test_exe(${lower}_slow_tests "${folder};slow" "${slow}" "${support_library}" "${ARG_DEPS}")
    _zephal_test_exe(${lower}_threads_tests "${folder};threads" "${threaded}" "${support_library}" "${ARG_DEPS}")
endfunction()

# What compiling a test source needs: the libraries under test, the shared helpers, GoogleTest, the
# folder's own and the shared test include folders, and where the test data lie.
function(_zephal_test_usage target scope deps)
    target_link_libraries(${target} ${scope} ${deps} zephal_testsupport GTest::gtest GTest::gmock)
    target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/Tests)
    target_compile_definitions(${target} ${scope} ZEPHAL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                  ZEPHAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    zephal_target_defaults(${target})
endfunction()

# Every test run points the per-user folder at a scratch folder (see Tests/Support), and the test
# preferences_untouched_after checks, once the last test has run, that the real one is as it was.
function(zephal_guard_preferences)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED zephal_real_preferences)
endfunction()

function(_zephal_test_exe exe labels sources support_library deps)
    if(NOT sources)
        return()
    endif()
    # The threads-only build runs the threaded tests and only checks the others.
    set(label_list ${labels})
    set(checked_only OFF)
    if(ZEPHAL_THREADS_ONLY AND NOT "threads" IN_LIST label_list)
        set(checked_only ON)
        zephal_add_test_executable(${exe} ${sources})
    else()
        add_executable(${exe} ${sources})
    endif()
    # Test sources compile eight to a unit: most of a test file's compile time is its headers.
    # Each file keeps its helpers in its own namespace, ZEPHAL_UNITY_ID (a name unique per file in
    # a unity build), inside its anonymous namespace, so that same-named helpers do not collide.
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ${ZEPHAL_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8
                                            UNITY_BUILD_UNIQUE_ID ZEPHAL_UNITY_ID)
    _zephal_test_usage(${exe} PRIVATE "${deps}")
    target_link_libraries(${exe} PRIVATE ${support_library} zephal_scratch_preferences GTest::gtest_main)
    if(checked_only)
        return()
    elseif(ZEPHAL_DISCOVER_TESTS)
        gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 TEST_LIST ${exe}_TESTS)
        # Labels are set from a script of our own, read after the discovered tests: a list handed to
        # gtest_discover_tests' PROPERTIES loses all but its first label.
        set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
        file(WRITE ${label_script}
            "if(${exe}_TESTS)\n  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${labels}\"\n"
            "    FIXTURES_REQUIRED zephal_real_preferences)\nendif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
    else()
        # One CTest test per executable: a sanitizer process start costs more than most tests.
        add_test(NAME ${exe} COMMAND ${exe})
        set_tests_properties(${exe} PROPERTIES LABELS "${labels}")
        zephal_guard_preferences(${exe})
    endif()
endfunction()

# zephal_add_benchmarks(<Folder> DEPS <libs...>): every .cpp of Bench/<Folder> into <folder>_bench,
# but those of a sub-folder with a CMakeLists.txt of its own (which builds its own targets).
function(zephal_add_benchmarks folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    string(TOLOWER ${folder} lower)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(lists ${nested_lists})
        get_filename_component(nested ${lists} DIRECTORY)
        set(kept "")
        foreach(f ${sources})
            string(FIND "${f}" "${nested}/" at)
            if(NOT at EQUAL 0)
                list(APPEND kept ${f})
            endif()
        endforeach()
        set(sources ${kept})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${lower}_bench ${sources})
    # Every benchmark may use the shared helpers of Bench/Support (zephal_benchsupport).
    target_link_libraries(${lower}_bench PRIVATE ${ARG_DEPS} zephal_benchsupport zephal_scratch_preferences
                                                 benchmark::benchmark benchmark::benchmark_main)
    zephal_target_defaults(${lower}_bench)
endfunction()

# zephal_add_fuzzer(<name> SOURCE <file> CORPUS <dir> [DICT <file>] DEPS <libs...>)
# A fuzz target defines LLVMFuzzerTestOneInput; the target fuzz_targets builds them all. With
# ZEPHAL_LIBFUZZER (clang) it links libFuzzer, and its test <name>_libfuzzer (label fuzz) fuzzes for
# ZEPHAL_FUZZ_SECONDS from its corpus, which it only reads: what it finds goes to <name>_found in
# the build folder, a crashing input beside it. Otherwise it links the replay driver (compiled once,
# zephal_fuzz_replay in Fuzz/CMakeLists.txt) and its test <name>_replay runs every file of its corpus.
# The threads-only build only checks it (zephal_add_test_executable), so that its compiler sees every
# fuzz target; the other builds link them.
function(zephal_add_fuzzer name)
    cmake_parse_arguments(ARG "" "SOURCE;CORPUS;DICT" "DEPS" ${ARGN})
    zephal_add_test_executable(${name} ${ARG_SOURCE})
    add_dependencies(fuzz_targets ${name})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} zephal_scratch_preferences)
    # Fuzz targets may share the tests' helpers (Tests/Support, Tests/<Folder>/support).
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
    zephal_target_defaults(${name})
    if(ZEPHAL_THREADS_ONLY)
        return()
    elseif(ZEPHAL_LIBFUZZER)
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(found ${CMAKE_CURRENT_BINARY_DIR}/${name}_found)
        file(MAKE_DIRECTORY ${found})
        set(options -max_total_time=${ZEPHAL_FUZZ_SECONDS} -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-)
        if(ARG_DICT)
            list(APPEND options -dict=${ARG_DICT})
        endif()
        set(test ${name}_libfuzzer)
        add_test(NAME ${test} COMMAND ${name} ${options} ${found} ${ARG_CORPUS})
    else()
        target_link_libraries(${name} PRIVATE zephal_fuzz_replay)
        set(test ${name}_replay)
        add_test(NAME ${test} COMMAND ${name} ${ARG_CORPUS})
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "fuzz")
    zephal_guard_preferences(${test})
endfunction()
