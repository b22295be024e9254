# Run at build time, after a test program is linked: lists the program's tests and writes
# the CTest file that runs them. A test suite runs as one CTest test, in one process
# (the sanitized programs spend most of a short test starting up: a GUI program's 335
# tests took 91 s in one process and several times that one process each); the
# instances of a value-parameterized suite ("Fonts/...") stay one CTest test each, as
# they are the long runs over whole fonts that want to run side by side.
# With TEST_BATCH above 1, up to that many short suites of the program run as one CTest
# test, "<program>:<suite>,<suite>,...", in one process: a sanitized program takes some
# 0.3 s of processor time to start and end, most of what a short suite costs. The suites
# named in TEST_LONG (a file of "<CTest name> <seconds>" lines, tests/schedule) stay a
# CTest test each.
#
# Inputs: TEST_EXECUTABLE, TEST_NAME (the program's target name), TEST_WORKING_DIR,
# CTEST_FILE, TEST_LABELS, TEST_FIXTURES (";"-free strings, "," between items),
# TEST_BATCH (a number, 1 when not given), TEST_LONG (a file, may be empty).
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_WORKING_DIR}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${rc}):\n${out}\n${err}")
endif()

string(REPLACE ";" "\\;" out "${out}")
string(REPLACE "\n" ";" lines "${out}")

set(props "WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==] ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen]==]")
if(TEST_LABELS)
  string(REPLACE "," ";" labels "${TEST_LABELS}")
  string(APPEND props " LABELS [==[${labels}]==]")
endif()
if(TEST_FIXTURES)
  string(REPLACE "," ";" fixtures "${TEST_FIXTURES}")
  string(APPEND props " FIXTURES_REQUIRED [==[${fixtures}]==]")
endif()
set(skip "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")

if(NOT TEST_BATCH)
  set(TEST_BATCH 1)
endif()
set(long "")
if(TEST_LONG AND EXISTS "${TEST_LONG}")
  file(STRINGS "${TEST_LONG}" long_lines REGEX "^[^# ]+ ")
  foreach(l IN LISTS long_lines)
    string(REGEX REPLACE " .*" "" l "${l}")
    list(APPEND long "${l}")
  endforeach()
endif()

set(content "")
set(suite "")
set(suite_tests 0)
set(batch "")
macro(add_suites suites)
  string(REPLACE ";" "," name "${TEST_NAME}:${suites}")
  set(filter "")
  foreach(s IN ITEMS ${suites})
    string(APPEND filter ":${s}.*")
  endforeach()
  string(SUBSTRING "${filter}" 1 -1 filter)
  string(APPEND content
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES ${props})\n")
endmacro()
macro(flush_batch)
  if(batch)
    add_suites("${batch}")
    set(batch "")
  endif()
endmacro()
macro(close_suite)
  if(suite AND NOT suite MATCHES "/" AND suite_tests GREATER 0)
    if(TEST_BATCH GREATER 1 AND NOT "${TEST_NAME}:${suite}" IN_LIST long)
      list(APPEND batch "${suite}")
      list(LENGTH batch n)
      if(n GREATER_EQUAL TEST_BATCH)
        flush_batch()
      endif()
    else()
      add_suites("${suite}")
    endif()
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_0-9/]+)\\.( .*)?$")
    set(next_suite "${CMAKE_MATCH_1}")
    close_suite()
    set(suite "${next_suite}")
    set(suite_tests 0)
  elseif(suite AND line MATCHES "^  ([A-Za-z_0-9/]+)( .*)?$")
    set(test "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
      continue()
    endif()
    math(EXPR suite_tests "${suite_tests} + 1")
    if(suite MATCHES "/")
      set(name "${suite}.${test}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${name}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES ${props} ${skip})\n")
    endif()
  endif()
endforeach()
close_suite()
flush_batch()

file(WRITE "${CTEST_FILE}" "${content}")
