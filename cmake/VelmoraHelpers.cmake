# Project-wide compiler settings and the helpers every module uses.

add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE -Wall -Wextra)
# Every Qt connection names a context object, so that no slot outlives what
# it points to.
target_compile_definitions(velmora_options INTERFACE QT_NO_CONTEXTLESS_CONNECT)
if(VELMORA_WARNINGS_AS_ERRORS)
  target_compile_options(velmora_options INTERFACE -Werror)
endif()
# ThreadSanitizer for the worker-thread tests (the TSan stage of
# scripts/test.sh); it cannot be combined with AddressSanitizer.
if(VELMORA_TSAN AND (VELMORA_SANITIZE OR VELMORA_FUZZ))
  message(FATAL_ERROR "VELMORA_TSAN cannot be combined with VELMORA_SANITIZE or VELMORA_FUZZ")
endif()
if(VELMORA_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELMORA_FUZZ needs clang (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
endif()
if(VELMORA_SANITIZE OR VELMORA_FUZZ)
  target_compile_options(velmora_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velmora_options INTERFACE -fsanitize=address,undefined)
endif()
if(VELMORA_FUZZ)
  # Coverage feedback for every library the targets link.
  target_compile_options(velmora_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(VELMORA_TSAN)
  target_compile_options(velmora_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(velmora_options INTERFACE -fsanitize=thread)
endif()

# velmora_library(name SOURCES ... [DEPS ...])
# A static library of one module; headers are included as "module/path/file.h"
# from the repository root.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC velmora_options ${ARG_DEPS})
  else()
    # A module whose sources are all headers (or not written yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE velmora_options ${ARG_DEPS})
  endif()
endfunction()

# velmora_test(name SOURCES ... [DEPS ...])
# One GoogleTest executable; every TEST becomes a CTest case.
function(velmora_test name)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  # Inputs kept beside the tests (tests/data/ of the module), e.g. the files
  # that once made a fuzz target fail.
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  # Tests of worker threads also run under ThreadSanitizer (label
  # velmora_tsan, target tsan_tests): every test file whose name says
  # thread, worker, refresh or recalc joins by its name.
  # gtest_discover_tests flattens its property list, so a list value
  # (two variables in ENVIRONMENT) would fall apart: the second variable
  # comes as a property of its own.
  set(properties ENVIRONMENT "TZ=EET-2EEST,M3.5.0/3,M10.5.0/4"
                 ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  string(TOLOWER "${name}" lower_name)
  if(lower_name MATCHES "thread|worker|refresh|recalc")
    list(APPEND properties LABELS velmora_tsan)
    set_property(GLOBAL APPEND PROPERTY VELMORA_TSAN_TESTS ${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# velmora_benchmark(name SOURCES ... [DEPS ...])
function(velmora_benchmark name)
  if(NOT VELMORA_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# velmora_test_folder(prefix [DEPS ...])
# One test executable per tests/*_test.cpp of the calling folder, named
# <prefix>_<file>, so that a module's test files build and fail apart.
# Other files in tests/ (fixtures, helpers) are compiled once, into the
# object library <prefix>_test_support, and linked into every one (as
# objects, so that what the linker would not pull from an archive, such as
# a sanitizer's suppression hook, is kept).
function(velmora_test_folder prefix)
  if(NOT VELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB test_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB all_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  set(support_files ${all_files})
  if(test_files)
    list(REMOVE_ITEM support_files ${test_files})
  endif()
  set(support_target)
  if(support_files)
    set(support_target ${prefix}_test_support)
    add_library(${support_target} OBJECT ${support_files})
    target_link_libraries(${support_target} PUBLIC velmora_options ${ARG_DEPS} GTest::gtest)
    target_compile_definitions(${support_target} PRIVATE
      VELMORA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  foreach(test_file ${test_files})
    get_filename_component(stem ${test_file} NAME_WE)
    velmora_test(${prefix}_${stem} SOURCES ${test_file} DEPS ${ARG_DEPS} ${support_target})
  endforeach()
endfunction()

# velmora_fuzz_target(name SOURCES ... [DEPS ...])
# One libFuzzer executable (fuzz/<name>.cpp defines LLVMFuzzerTestOneInput).
function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VELMORA_FUZZ_TARGETS ${name})
endfunction()
