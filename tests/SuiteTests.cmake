# Read by ctest for one test program: registers a ctest test per long
# GoogleTest suite and per batch of short ones, each run in one process (a
# sanitized test program spends seconds starting, so one process per test or
# per short suite costs more than most of them take).
# Expects VANTELO_TEST_PROGRAM, VANTELO_TEST_ENVIRONMENT and VANTELO_TEST_LIST;
# the suite list is made again whenever the program is newer than it.
if(NOT EXISTS "${VANTELO_TEST_PROGRAM}")
  get_filename_component(missing "${VANTELO_TEST_PROGRAM}" NAME)
  add_test("${missing}_NOT_BUILT" "${missing}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${VANTELO_TEST_LIST}"
   OR NOT "${VANTELO_TEST_LIST}" IS_NEWER_THAN "${VANTELO_TEST_PROGRAM}"
   OR NOT "${VANTELO_TEST_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${VANTELO_TEST_LIST}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_DIR}/test-costs.txt")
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
  # Suites that took long in a full run (test-costs.txt, wall seconds with the
  # process start) run alone; the others run in batches of about
  # batch_seconds of their own time, one process per batch, since a process
  # of a sanitized test program costs seconds of processor time to start.
  # Each test is labelled with its program and its suites: ctest -L
  # '^Suite$' runs the batch that holds Suite, ctest -L '^test_core$' a program.
  set(start_seconds 3)
  set(batch_seconds 30)
  set(batch_most 30)
  file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/test-costs.txt" cost_lines REGEX "^[^#]")
  foreach(line IN LISTS cost_lines)
    if(line MATCHES "^([^ ]+) +([0-9]+)(\\.[0-9]+)?$")
      set(cost_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  get_filename_component(program "${VANTELO_TEST_PROGRAM}" NAME)
  set(script "")
  set(batch "")
  set(batch_cost 0)
  set(batch_tests 0)
  set(batch_number 0)
  macro(register name filter labels tests cost)
    # Room for a slow first test on a crowded machine, then a minute per
    # test, up to a cap.
    math(EXPR timeout "300 + 60 * ${tests}")
    if(timeout GREATER 1500)
      set(timeout 1500)
    endif()
    string(APPEND script
      "add_test([=[${name}]=] [==[${VANTELO_TEST_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT ${timeout} LABELS [=[${program};${labels}]=] COST ${cost}\n"
      "  ENVIRONMENT [==[${VANTELO_TEST_ENVIRONMENT}]==])\n")
  endmacro()
  macro(close_batch)
    if(batch)
      math(EXPR batch_number "${batch_number} + 1")
      list(JOIN batch ".*:" filter)
      register("${program} batch ${batch_number}" "${filter}.*" "${batch}" ${batch_tests} ${batch_cost})
    endif()
    set(batch "")
    set(batch_cost 0)
    set(batch_tests 0)
  endmacro()
  foreach(suite IN LISTS suites)
    set(cost 0)
    if(DEFINED cost_${suite})
      set(cost ${cost_${suite}})
    endif()
    if(cost GREATER_EQUAL batch_seconds)
      register("${suite}" "${suite}.*" "${suite}" ${count_${suite}} ${cost})
      continue()
    endif()
    math(EXPR own "${cost} - ${start_seconds}")
    if(own LESS 1)
      set(own 1)
    endif()
    math(EXPR after "${batch_cost} + ${own}")
    list(LENGTH batch size)
    if(after GREATER batch_seconds OR size GREATER_EQUAL batch_most)
      close_batch()
    endif()
    list(APPEND batch "${suite}")
    math(EXPR batch_cost "${batch_cost} + ${own}")
    math(EXPR batch_tests "${batch_tests} + ${count_${suite}}")
  endforeach()
  close_batch()
  file(WRITE "${VANTELO_TEST_LIST}" "${script}")
endif()
include("${VANTELO_TEST_LIST}")
