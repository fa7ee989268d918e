# Read by ctest for one test program: registers one test per GoogleTest suite,
# running that suite's tests in one process (a sanitized test program spends
# seconds starting, so one process per test cost more than most tests take).
# Expects VANTELO_TEST_PROGRAM, VANTELO_TEST_ENVIRONMENT and VANTELO_TEST_LIST;
# the suite list is made again whenever the program is newer than it.
if(NOT EXISTS "${VANTELO_TEST_PROGRAM}")
  get_filename_component(missing "${VANTELO_TEST_PROGRAM}" NAME)
  add_test("${missing}_NOT_BUILT" "${missing}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${VANTELO_TEST_LIST}"
   OR NOT "${VANTELO_TEST_LIST}" IS_NEWER_THAN "${VANTELO_TEST_PROGRAM}"
   OR NOT "${VANTELO_TEST_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${VANTELO_TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${VANTELO_TEST_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
  endif()
  # "Suite.  # TypeParam = ..." starts a suite, "  Test  # GetParam() = ..."
  # is one of its tests.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  set(script "")
  foreach(suite IN LISTS suites)
    # Room for a slow first test on a crowded machine, then a minute per
    # test, up to a cap.
    math(EXPR timeout "300 + 60 * ${count_${suite}}")
    if(timeout GREATER 1500)
      set(timeout 1500)
    endif()
    string(APPEND script
      "add_test([=[${suite}]=] [==[${VANTELO_TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${timeout} ENVIRONMENT [==[${VANTELO_TEST_ENVIRONMENT}]==])\n")
  endforeach()
  file(WRITE "${VANTELO_TEST_LIST}" "${script}")
endif()
include("${VANTELO_TEST_LIST}")
