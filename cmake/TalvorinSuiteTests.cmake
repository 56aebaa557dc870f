# Registers a GoogleTest program's tests with CTest one suite at a time: run
# as a script (cmake -P) after the program is linked (talvorin_test), it
# lists the program's tests and writes, for each test suite, one CTest test
# that runs all of the suite's tests in one process (--gtest_filter=SUITE.*),
# named PREFIX + SUITE. Under the sanitizers a test process spends a tenth of
# a second or more on its own start (the address sanitizer's shadow memory,
# the program's static data, the shared libraries) and its end (the leak
# check), longer than most unit tests run; one process per suite pays that
# once for the suite. A failing test still shows by name in the suite's
# output ("[  FAILED  ] SUITE.TEST").
#
# Variables (-D): TEST_EXECUTABLE, TEST_EXECUTOR (a list run before it, or
# empty), TEST_WORKING_DIR, TEST_SUITE_PREFIXES ("SUITE=PREFIX" entries:
# the PREFIX of each suite's name, from the talvorin_test call whose files
# hold it), TEST_PROGRAM_NAME and
# TEST_QUALIFIED_SUITES (suites whose name another program's suite has too:
# their CTest names take the program's name, PREFIX + "PROGRAM.SUITE", without
# its "tests_"), TEST_ISOLATED_SUITES (suites registered a test at a time,
# "PREFIX SUITE.TEST", each in a process of its own), TEST_FILTER (a --gtest_filter for
# the listing, or empty), TEST_TIMEOUT (seconds each test may take: a suite
# may take that for each of its tests), TEST_ONE_TEST_SLOTS and
# TEST_SUITE_SLOTS (the resource groups of a suite of one test and of more),
# TEST_PROCESSORS, CTEST_FILE (written), TEST_DISCOVERY_TIMEOUT.
cmake_minimum_required(VERSION 3.20)

set(filter "")
if(TEST_FILTER)
  set(filter "--gtest_filter=${TEST_FILTER}")
endif()
execute_process(
  COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests ${filter}
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}")
endif()

# The listing names each suite at the start of a line ("SUITE." or, for a
# typed or parameterised suite, "PREFIX/SUITE/0.  # TypeParam = ...") and its
# tests below it, indented. Test and suite names are C++ identifiers and
# slashes, so the listing has no character a CMake list takes apart; the
# comments after "#" (printed values) may, and are dropped first.
string(REGEX REPLACE "#[^\n]*" "" output "${output}")
string(REPLACE ";" "" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\. *$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(suite AND line MATCHES "^  +([A-Za-z0-9_/]+) *$")
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(APPEND tests_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Every suite passed, or else its failures fail it; it counts as skipped
# only when every one of its tests skipped: GoogleTest then ends on no test
# passed and the list of the skipped ones, with no list of failed tests after
# it (the anchor at the end). A test that skips beside others that pass is
# told in the suite's output.
set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")
set(script "")
# Appends to `script` the CTest test NAME that runs the tests FILTER names.
function(add_suite_test name filter skipped timeout cost slots)
  set(command "")
  foreach(word IN LISTS TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}" "--gtest_filter=${filter}")
    string(APPEND command " [==[${word}]==]")
  endforeach()
  string(APPEND script "add_test([==[${name}]==]${command})\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " SKIP_REGULAR_EXPRESSION [==[${skipped}]==] TIMEOUT ${timeout} PROCESSORS ${TEST_PROCESSORS}"
    " COST ${cost} RESOURCE_GROUPS [==[${slots}]==])\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()
# The PREFIX of a suite listed as PARTS (its name split at the slashes): the
# entry of the part that names a suite of the program's files, else that of
# files whose suites were not found by name, when the program has one, else
# the program's only prefix.
set(default_prefixes "")
set(all_prefixes "")
foreach(entry IN LISTS TEST_SUITE_PREFIXES)
  if(entry MATCHES "^([A-Za-z0-9_]*)=(.*)$")
    list(APPEND all_prefixes "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "")
      list(APPEND default_prefixes "${CMAKE_MATCH_2}")
    else()
      set("prefix_of_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES default_prefixes)
list(REMOVE_DUPLICATES all_prefixes)
if(NOT default_prefixes)
  set(default_prefixes "${all_prefixes}")
endif()
function(suite_prefix out parts)
  foreach(part IN LISTS parts)
    if(DEFINED "prefix_of_${part}")
      set(${out} "${prefix_of_${part}}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(LENGTH default_prefixes count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${TEST_EXECUTABLE}: no test file of the program names the suite ${parts}")
  endif()
  set(${out} "${default_prefixes}" PARENT_SCOPE)
endfunction()

foreach(suite IN LISTS suites)
  set(count ${count_${suite}})
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR timeout "${TEST_TIMEOUT} * ${count}")
  if(count EQUAL 1)
    set(slots "${TEST_ONE_TEST_SLOTS}")
  else()
    set(slots "${TEST_SUITE_SLOTS}")
  endif()
  # A typed or parameterised suite is listed with its instance's name and
  # its type's number around the suite's own name.
  string(REPLACE "/" ";" parts "${suite}")
  suite_prefix(prefix "${parts}")
  set(name "${prefix}${suite}")
  foreach(part IN LISTS parts)
    if(part IN_LIST TEST_QUALIFIED_SUITES)
      string(REGEX REPLACE "^tests_" "" program "${TEST_PROGRAM_NAME}")
      set(name "${prefix}${program}.${suite}")
      break()
    endif()
  endforeach()
  set(isolated FALSE)
  foreach(part IN LISTS parts)
    if(part IN_LIST TEST_ISOLATED_SUITES)
      set(isolated TRUE)
    endif()
  endforeach()
  if(isolated)
    foreach(test IN LISTS tests_${suite})
      add_suite_test("${name}.${test}" "${suite}.${test}" "\\[  SKIPPED \\]" ${TEST_TIMEOUT} 0
        "${TEST_ONE_TEST_SLOTS}")
    endforeach()
  else()
    add_suite_test("${name}" "${suite}.*" "${all_skipped}" ${timeout} ${count} "${slots}")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
