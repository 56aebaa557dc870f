# Helpers shared by every folder's CMakeLists.txt.

# Adds every sub-folder of the current folder that has a CMakeLists.txt, so a
# new subsystem only needs its own folder.
function(talvorin_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# talvorin_library(NAME [DEPS lib...]): a static library of the .cpp files in the
# current folder (and its sub-folders without their own CMakeLists.txt).
# Headers are included as "folder/file.h" from src/.
function(talvorin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A sub-folder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_folder ${list_file} DIRECTORY)
    set(kept "")
    foreach(source ${sources})
      string(FIND "${source}" "${own_folder}/" at)
      if(NOT at EQUAL 0)
        list(APPEND kept ${source})
      endif()
    endforeach()
    set(sources ${kept})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A subsystem whose folder holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Environment of tests that drive the real OpenGL stack headless. Mesa's
# drivers leak a little and are unloaded before the leak check can name them,
# so leak checking is off for these tests only (AddressSanitizer stays on).
set(TALVORIN_GL_TEST_ENV "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:handle_sigill=1")

# The share of the machine a test takes in scripts/test's parallel run: ctest
# hands out the resource "cores", a hundred slots for each core and a hundred
# more (scripts/test), so a test's slots are the hundredths of a core it keeps
# busy, for each of its processors, and at most the two hundred of the
# smallest machine the suite runs on (two cores).
# - A long test (a TIMEOUT over the default) keeps a core busy: a hundred.
# - A short test, of the default time limit, spends as much of its run
#   starting and ending its process, in the kernel and in ctest's hand-over,
#   as in its own work: measured on two cores under the sanitizers, two of
#   them at a time kept 1.15 cores busy and took twice as long as four, so
#   it takes TALVORIN_SHORT_SHARE slots. A suite of several short tests run
#   in one process (talvorin_test) keeps its core busy: a hundred.
# - A PACED test runs the game at the game's own pace (recorded sound, online
#   matches) and sleeps through most of each frame: such a game process keeps
#   about a tenth of a core busy (a single run less, each process of an
#   online match a little more), so each of its processes takes
#   TALVORIN_PACED_SHARE slots, a margin over that for the frames that load
#   or draw. Paced tests fill what the busy tests leave of the cores instead
#   of holding half a core or a whole one each while they wait.
# A test that is not paced also takes as many slots of the resource "busy",
# a hundred for each core, so those tests alone never ask for more than the
# machine has: the hundred "cores" slots over the machine's go to paced tests
# only. Without them, on two cores two busy tests filled every slot and a
# paced test waited for one to end, while the cores had room for its
# sleeping processes. A test that asks for no more than a core starts as
# soon as a core is free, not only once the run is nearly over. A ctest run
# without scripts/test's resource file ignores all this.
set(TALVORIN_PACED_SHARE 15)
set(TALVORIN_SHORT_SHARE 50)
# talvorin_test_slots(OUT processors kind): the resource groups of a test of
# `kind` LONG, SHORT or PACED with `processors` processors.
function(talvorin_test_slots out processors kind)
  if(kind STREQUAL "PACED")
    math(EXPR slots "${TALVORIN_PACED_SHARE} * ${processors}")
  elseif(kind STREQUAL "SHORT")
    math(EXPR slots "${TALVORIN_SHORT_SHARE} * ${processors}")
  else()
    math(EXPR slots "100 * ${processors}")
  endif()
  if(slots GREATER 200)
    set(slots 200)
  endif()
  if(kind STREQUAL "PACED")
    set(${out} "cores:${slots}" PARENT_SCOPE)
  else()
    set(${out} "cores:${slots},busy:${slots}" PARENT_SCOPE)
  endif()
endfunction()
# The slots of a test that keeps one core busy, for tests added with add_test.
talvorin_test_slots(TALVORIN_TEST_ONE_CORE 1 LONG)

# talvorin_claim_suite_names(program prefix suites...): notes that the test
# program's suites are named PREFIX + suite in CTest. A short test's suite is
# one CTest test of that name (talvorin_test), and programs of different
# folders, or of one folder when one of them holds another fixture of the
# same name, can have suites of one name: such a suite takes its program's
# name before it in all of them (TALVORIN_QUALIFIED_SUITES of each program,
# cmake/TalvorinSuiteTests.cmake), as ctest needs each name once.
function(talvorin_claim_suite_names program prefix)
  foreach(suite IN LISTS ARGN)
    set(claim "TALVORIN_SUITE_PROGRAMS_${prefix}${suite}")
    get_property(owners GLOBAL PROPERTY ${claim})
    if(owners AND NOT program IN_LIST owners)
      foreach(owner IN LISTS owners ITEMS ${program})
        set_property(TARGET ${owner} APPEND PROPERTY TALVORIN_QUALIFIED_SUITES ${suite})
      endforeach()
    endif()
    if(NOT program IN_LIST owners)
      set_property(GLOBAL APPEND PROPERTY ${claim} ${program})
    endif()
  endforeach()
endfunction()

# talvorin_note_suite_prefixes(program prefix suites...): notes that the
# test program's suites take PREFIX before their CTest names, as
# "SUITE=PREFIX" entries of its TALVORIN_SUITE_PREFIXES
# (cmake/TalvorinSuiteTests.cmake reads them).
function(talvorin_note_suite_prefixes program prefix)
  foreach(suite IN LISTS ARGN)
    set_property(TARGET ${program} APPEND PROPERTY TALVORIN_SUITE_PREFIXES "${suite}=${prefix}")
  endforeach()
  if(NOT ARGN)
    # A call whose files name no suite the scan finds (suites made by a
    # macro): its prefix is the program's default.
    set_property(TARGET ${program} APPEND PROPERTY TALVORIN_SUITE_PREFIXES "=${prefix}")
  endif()
endfunction()

# talvorin_test(NAME [GL] [PACED] [TIMEOUT seconds] [PREFIX text] [PROCESSORS n]
#               SOURCES... DEPS lib... [ENV NAME=VALUE...]):
# GoogleTest files whose tests are registered with CTest so the suite runs
# in parallel (the program they are built into is described below). Long and
# paced tests are one CTest test each; the short ones (the default TIMEOUT,
# not PACED) one CTest test for each of their test suites, which runs the
# suite's tests in one process (cmake/TalvorinSuiteTests.cmake), named
# PREFIX + suite.
# GL marks tests that open a headless window and GL context;
# TIMEOUT (default 120) is for tests that run the game binary for long;
# ENV holds NAME=VALUE entries set for each test (after GL's);
# PREFIX goes before every test's CTest name, so that ctest -R can pick the
# call's tests as a group. PROCESSORS is for tests that run several game
# processes at the game's own pace (online matches): a plain ctest -j run
# counts that many of its -j for each of them, so they are not starved into
# their network time-outs. PACED marks calls whose tests run the game at
# its own pace in one process; more than one processor implies it.
# scripts/test's run gives each test the slots talvorin_test_slots works out
# from both and from its TIMEOUT.
# Tests given a TIMEOUT are the long ones: a run without the times of an
# earlier run (a fresh clone's) starts them first, so that none of them
# starts last and runs on alone. SHARED_SUITES names test suites whose tests
# look at one game run made once for the suite (SetUpTestSuite): each such
# suite is one CTest test, run in one process, instead of one process, and
# so one game run, per test. ISOLATED_SUITES names short tests' suites whose
# tests each need a process of their own: one of them leaves behind state
# that a later test of the suite trips over.
#
# The calls of one folder that agree in all their options build one test
# program between them: each program is linked and started once to list its
# tests, which under the sanitizers took about a fifth of the test tree's
# build while every call had a program of its own. NAME is the
# call's own object library, built with the call's own compile definitions
# and include folders, so that the folder's CMakeLists.txt can still give
# them to NAME (target_compile_definitions, add_dependencies, if(TARGET));
# the program (TALVORIN_TEST_PROGRAM of NAME) links the objects of all of
# them and the union of their DEPS.
find_package(GTest REQUIRED)
include(GoogleTest)
function(talvorin_test name)
  cmake_parse_arguments(ARG "GL;PACED" "TIMEOUT;PREFIX;PROCESSORS" "SOURCES;DEPS;ENV;SHARED_SUITES;ISOLATED_SUITES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_PROCESSORS)
    set(ARG_PROCESSORS 1)
  endif()
  if(ARG_PROCESSORS GREATER 1)
    set(ARG_PACED TRUE)
  endif()
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  set_property(DIRECTORY APPEND PROPERTY TALVORIN_TEST_CALLS ${name})
  get_property(merging DIRECTORY PROPERTY TALVORIN_TEST_MERGE_DEFERRED)
  if(TALVORIN_UNITY AND NOT merging)
    set_property(DIRECTORY PROPERTY TALVORIN_TEST_MERGE_DEFERRED TRUE)
    cmake_language(DEFER CALL talvorin_merge_test_objects)
  endif()
  # The headers every test file reads first (tests/CMakeLists.txt).
  if(TALVORIN_TEST_PCH)
    target_precompile_headers(${name} REUSE_FROM test_main)
  else()
    target_compile_options(${name} PRIVATE ${TALVORIN_TEST_HEADER_OPTIONS})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)

  # The program of this folder's calls with the same options. A call that
  # builds a fuzz target's entry (a seed test) keeps a program of its own:
  # every such entry has the one name LLVMFuzzerTestOneInput. GoogleTest
  # fails every test of a suite whose tests come from different fixtures
  # (or from TEST and TEST_F), so a call joins only a program none of whose
  # files names one of its test suites.
  set(alone "")
  set(suites "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    if(EXISTS ${path})
      file(READ ${path} text)
      if(text MATCHES "LLVMFuzzerTestOneInput\\([^;{]*\\) *{")
        set(alone ${name})
      endif()
      string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\( *[A-Za-z0-9_]+" tests "${text}")
      foreach(test IN LISTS tests)
        string(REGEX REPLACE ".*\\( *" "" suite "${test}")
        list(APPEND suites ${suite})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  # Short tests are registered a suite at a time after the link, each suite
  # under its own call's PREFIX, so calls of different prefixes share a
  # program; the others are registered for the whole program at once.
  set(prefix_key "${ARG_PREFIX}")
  if(NOT ARG_PACED AND NOT ARG_TIMEOUT GREATER 120 AND NOT ARG_SHARED_SUITES)
    set(prefix_key "")
  endif()
  string(SHA1 key "${ARG_GL};${ARG_PACED};${ARG_TIMEOUT};${prefix_key};${ARG_PROCESSORS};${ARG_ENV};${ARG_SHARED_SUITES};${alone}")
  get_property(programs DIRECTORY PROPERTY TALVORIN_TEST_PROGRAMS_${key})
  foreach(program IN LISTS programs)
    get_property(taken DIRECTORY PROPERTY TALVORIN_TEST_SUITES_${program})
    set(clash FALSE)
    foreach(suite IN LISTS suites)
      if(suite IN_LIST taken)
        set(clash TRUE)
        break()
      endif()
    endforeach()
    if(NOT clash)
      set_property(DIRECTORY APPEND PROPERTY TALVORIN_TEST_SUITES_${program} ${suites})
      target_link_libraries(${program} PRIVATE ${name} ${ARG_DEPS})
      set_target_properties(${name} PROPERTIES TALVORIN_TEST_PROGRAM ${program})
      talvorin_claim_suite_names(${program} "${ARG_PREFIX}" ${suites})
      talvorin_note_suite_prefixes(${program} "${ARG_PREFIX}" ${suites})
      set_property(TARGET ${program} APPEND PROPERTY TALVORIN_ISOLATED_SUITES ${ARG_ISOLATED_SUITES})
      return()
    endif()
  endforeach()
  get_property(count DIRECTORY PROPERTY TALVORIN_TEST_PROGRAM_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(DIRECTORY PROPERTY TALVORIN_TEST_PROGRAM_COUNT ${count})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" program "${folder}_program${count}")
  set_property(DIRECTORY APPEND PROPERTY TALVORIN_TEST_PROGRAMS_${key} ${program})
  set_property(DIRECTORY PROPERTY TALVORIN_TEST_SUITES_${program} ${suites})
  set_target_properties(${name} PROPERTIES TALVORIN_TEST_PROGRAM ${program})

  add_executable(${program} $<TARGET_OBJECTS:test_main>)
  target_link_libraries(${program} PRIVATE ${name} ${ARG_DEPS} GTest::gtest GTest::gmock)
  talvorin_claim_suite_names(${program} "${ARG_PREFIX}" ${suites})
  talvorin_note_suite_prefixes(${program} "${ARG_PREFIX}" ${suites})
  set_property(TARGET ${program} APPEND PROPERTY TALVORIN_ISOLATED_SUITES ${ARG_ISOLATED_SUITES})
  set(environment ${ARG_ENV})
  if(ARG_GL)
    list(PREPEND environment ${TALVORIN_GL_TEST_ENV})
  endif()
  set(environment_runner "")
  if(environment)
    # Discovered tests take only the first entry of a list-valued property, so
    # the environment comes from env(1) running each test instead.
    set(environment_runner env ${environment})
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR "${environment_runner}")
  endif()
  set(cost 0)
  if(ARG_TIMEOUT GREATER 120)
    set(cost ${ARG_TIMEOUT})
  endif()
  if(ARG_PACED)
    set(kind PACED)
  elseif(ARG_TIMEOUT GREATER 120)
    set(kind LONG)
  else()
    set(kind SHORT)
  endif()
  talvorin_test_slots(slots ${ARG_PROCESSORS} ${kind})
  set(filter "")
  set(shared_filter "")
  if(ARG_SHARED_SUITES)
    set(shared "")
    foreach(suite IN LISTS ARG_SHARED_SUITES)
      add_test(NAME ${ARG_PREFIX}${suite} COMMAND ${program} --gtest_filter=${suite}.*)
      set_tests_properties(${ARG_PREFIX}${suite} PROPERTIES TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${ARG_PROCESSORS}
        COST ${cost} RESOURCE_GROUPS ${slots})
      # (The program's CROSSCOMPILING_EMULATOR, env(1) with the environment,
      # runs this test too.)
      list(APPEND shared "${suite}.*")
    endforeach()
    list(JOIN shared ":" shared)
    set(shared_filter "-${shared}")
    set(filter TEST_FILTER "${shared_filter}")
  endif()
  if(kind STREQUAL "SHORT")
    # Short tests run a suite at a time, one process for each suite
    # (cmake/TalvorinSuiteTests.cmake). Such a process keeps its core busy
    # with tests, not with starting, unless its suite holds one test only.
    # The ISOLATED_SUITES keep a process for each test.
    talvorin_test_slots(suite_slots ${ARG_PROCESSORS} LONG)
    set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake")
    add_custom_command(TARGET ${program} POST_BUILD
      BYPRODUCTS "${tests_file}"
      COMMAND "${CMAKE_COMMAND}"
        -D "TEST_EXECUTABLE=$<TARGET_FILE:${program}>"
        -D "TEST_EXECUTOR=${environment_runner}"
        -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
        -D "TEST_SUITE_PREFIXES=$<TARGET_PROPERTY:${program},TALVORIN_SUITE_PREFIXES>"
        -D "TEST_PROGRAM_NAME=${program}"
        -D "TEST_QUALIFIED_SUITES=$<TARGET_PROPERTY:${program},TALVORIN_QUALIFIED_SUITES>"
        -D "TEST_ISOLATED_SUITES=$<TARGET_PROPERTY:${program},TALVORIN_ISOLATED_SUITES>"
        -D "TEST_FILTER=${shared_filter}"
        -D "TEST_TIMEOUT=${ARG_TIMEOUT}"
        -D "TEST_PROCESSORS=${ARG_PROCESSORS}"
        -D "TEST_ONE_TEST_SLOTS=${slots}"
        -D "TEST_SUITE_SLOTS=${suite_slots}"
        -D "TEST_DISCOVERY_TIMEOUT=60"
        -D "CTEST_FILE=${tests_file}"
        -P "${PROJECT_SOURCE_DIR}/cmake/TalvorinSuiteTests.cmake"
      VERBATIM)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_suites_include.cmake")
    file(WRITE "${include_file}"
      "if(EXISTS \"${tests_file}\")\n"
      "  include(\"${tests_file}\")\n"
      "else()\n"
      "  add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
    return()
  endif()
  # A parameterised test is named by its index or by the name its suite's
  # generator gives, never by its printed parameter: a struct prints as its
  # bytes, addresses among them, which change with every link, so ctest's
  # saved times (which order the next run, the longest first) never matched
  # it again. (The value still shows in the test's own output.)
  gtest_discover_tests(${program} TEST_PREFIX "${ARG_PREFIX}" DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${ARG_PROCESSORS} COST ${cost} RESOURCE_GROUPS ${slots})
endfunction()

# Run once at the end of each folder that has tests (deferred by its first
# talvorin_test call) in a unity build: the files of the calls that go into
# one program and have the same compile definitions, options and
# precompiled headers (as the folder's CMakeLists.txt left them) are
# compiled by one object library, the first call's, in the tree's unity
# batches, with the include folders and DEPS of all of them. Two in three
# of the calls had a file of their own, and such a unit spent most of its
# time on the headers every test file reads. The other calls keep their
# names (for add_dependencies and if(TARGET)), their dependencies and their
# place in the program's link, with no file to compile. A call whose files'
# file-local names clash with another call's (the same helper or constant
# in an anonymous namespace) is left out, with TALVORIN_OWN_BATCH set on it.
function(talvorin_merge_test_objects)
  get_property(calls DIRECTORY PROPERTY TALVORIN_TEST_CALLS)
  foreach(call IN LISTS calls)
    get_target_property(alone ${call} TALVORIN_OWN_BATCH)
    if(alone)
      continue()
    endif()
    get_target_property(program ${call} TALVORIN_TEST_PROGRAM)
    set(key "${program}")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS PRECOMPILE_HEADERS_REUSE_FROM)
      get_target_property(value ${call} ${property})
      string(APPEND key ";${property}=${value}")
    endforeach()
    string(SHA1 key "${key}")
    if(NOT DEFINED host_${key})
      set(host_${key} ${call})
      continue()
    endif()
    set(host ${host_${key}})
    get_target_property(sources ${call} SOURCES)
    get_target_property(deps ${call} LINK_LIBRARIES)
    get_target_property(order ${call} MANUALLY_ADDED_DEPENDENCIES)
    get_target_property(folders ${call} INCLUDE_DIRECTORIES)
    target_sources(${host} PRIVATE ${sources})
    target_link_libraries(${host} PRIVATE ${deps})
    target_include_directories(${host} PRIVATE ${folders})
    if(order)
      add_dependencies(${host} ${order})
    endif()
    # (A library needs a source; the folder's CMakeLists.txt is not compiled.)
    set_property(TARGET ${call} PROPERTY SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
    set_target_properties(${call} PROPERTIES LINKER_LANGUAGE CXX)
  endforeach()
endfunction()

# talvorin_bench(NAME SOURCES... DEPS lib...): one Google Benchmark binary.
function(talvorin_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# talvorin_fuzz(NAME SOURCES... DEPS lib...): a libFuzzer target, built only in
# a fuzzing build (-DTALVORIN_FUZZ=ON with clang; scripts/fuzz sets one up) and
# never part of the test run.
function(talvorin_fuzz name)
  if(NOT TALVORIN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
