# Read by ctest after the suites are registered: gives the suites listed in
# test-costs.txt their measured seconds as COST, so that on a fresh build
# folder (no cost data from an earlier run) the slowest start first and the
# run does not end waiting on one long suite. Names no longer present are
# passed over.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/test-costs.txt" lines REGEX "^[^#]")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+) +([0-9.]+)$")
    set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES COST "${CMAKE_MATCH_2}")
  endif()
endforeach()
