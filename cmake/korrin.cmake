# Helpers shared by every folder.

set(KORRIN_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
# The longest tests (name and seconds a line): their CTest COST, and the test suites that
# stay a CTest test of their own when short suites run together.
set(KORRIN_TEST_COSTS ${CMAKE_SOURCE_DIR}/tests/schedule/test_costs.txt)
# How many short test suites of a program run as one CTest test, in one process (1: each
# suite a CTest test of its own, "<program>:<suite>"). ./suite test sets 10.
set(KORRIN_TEST_BATCH 1 CACHE STRING "Short test suites of a program run together, up to this many")

# korrin_library(<name> [STATIC] SOURCES ... [DEPS ...])
# A static library whose public headers live in <folder>/include.
function(korrin_library name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(K_DEPS)
    target_link_libraries(${name} PUBLIC ${K_DEPS})
  endif()
  korrin_library_pch(${name})
endfunction()

# The standard headers most sources read, precompiled once for each library: parsing
# them was about half of what a typical source cost to compile. Extra headers (e.g. the
# toolkit's) may be given after the target.
set(KORRIN_STD_PCH_HEADERS <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <fstream> <map> <memory> <sstream> <string> <vector>)
function(korrin_library_pch name)
  if(KORRIN_PCH)
    target_precompile_headers(${name} PRIVATE ${KORRIN_STD_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# korrin_test_pch(): the precompiled GoogleTest and standard headers that every test
# program reuses (made once, by the first test that asks).
function(korrin_test_pch)
  if(TARGET korrin_test_pch)
    return()
  endif()
  find_package(GTest REQUIRED)
  set(src ${CMAKE_BINARY_DIR}/korrin_test_pch.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The precompiled headers of the tests.\n")
  endif()
  add_library(korrin_test_pch OBJECT ${src})
  # -fPIC like every test program (the toolkit asks it of its users, and the one
  # precompiled header must match them all).
  target_compile_options(korrin_test_pch PRIVATE -fPIC)
  target_link_libraries(korrin_test_pch PRIVATE GTest::gtest)
  target_compile_definitions(korrin_test_pch PRIVATE
      KORRIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      KORRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KORRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(korrin_test_pch PRIVATE <gtest/gtest.h> <algorithm> <cmath>
                            <cstdint> <cstdio> <cstring> <string> <vector>)
endfunction()

# korrin_test(<name> SOURCES ... DEPS ... [LABELS ...])
# One GoogleTest executable registered with CTest.
function(korrin_test name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS;LABELS;FIXTURES" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
      KORRIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      KORRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KORRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(KORRIN_PCH)
    korrin_test_pch()
    target_compile_options(${name} PRIVATE -fPIC)
    target_precompile_headers(${name} REUSE_FROM korrin_test_pch)
  endif()
  # The CTest tests: one for each test suite (see korrin_suites_discover.cmake), listed
  # from the program after every link.
  string(REPLACE ";" "," labels "${K_LABELS}")
  string(REPLACE ";" "," fixtures "${K_FIXTURES}")
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D TEST_NAME=${name}
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${ctest_file}
            "-D TEST_LABELS=${labels}" "-D TEST_FIXTURES=${fixtures}"
            -D TEST_BATCH=${KORRIN_TEST_BATCH} -D TEST_LONG=${KORRIN_TEST_COSTS}
            -P ${KORRIN_CMAKE_DIR}/korrin_suites_discover.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
               ${KORRIN_CMAKE_DIR}/korrin_suites_discover.cmake)
  if(KORRIN_TEST_BATCH GREATER 1)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KORRIN_TEST_COSTS})
  endif()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# korrin_fuzzer(<name> SOURCES ... DEPS ... [CORPUS dir])
function(korrin_fuzzer name)
  cmake_parse_arguments(K "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${K_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/fuzz_sanitizer_defaults.cpp)
  target_link_libraries(${name} PRIVATE ${K_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
endfunction()

# korrin_bench(<name> SOURCES ... DEPS ...)
function(korrin_bench name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
      KORRIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
      KORRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/korrin_globs.cmake)

# The CTest fixture "real_glyphs": the glyphs of DejaVu Sans and DejaVu Sans Bold as QK
# glyphs in <build>/real_glyphs/DejaVuSans.qkg and DejaVuSans-Bold.qkg (tests/support/make_real_glyphs.py, fontTools),
# read by tests/support/real_glyphs.h. Defined once, by the first folder that asks.
function(korrin_real_glyphs_fixture)
  get_property(done GLOBAL PROPERTY KORRIN_REAL_GLYPHS_FIXTURE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY KORRIN_REAL_GLYPHS_FIXTURE ON)
  set(py "$ENV{KORRIN_PYTHON}")
  if(NOT py)
    set(py /usr/bin/python3)
  endif()
  add_test(NAME real_glyphs_make
           COMMAND ${py} ${CMAKE_SOURCE_DIR}/tests/support/make_real_glyphs.py
                   /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                   ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans.qkg)
  set_tests_properties(real_glyphs_make PROPERTIES FIXTURES_SETUP real_glyphs LABELS outside)
  add_test(NAME real_glyphs_make_bold
           COMMAND ${py} ${CMAKE_SOURCE_DIR}/tests/support/make_real_glyphs.py
                   /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
                   ${CMAKE_BINARY_DIR}/real_glyphs/DejaVuSans-Bold.qkg)
  set_tests_properties(real_glyphs_make_bold PROPERTIES FIXTURES_SETUP real_glyphs LABELS outside)
endfunction()
