# Lists the tests of BUILD_DIR that carry no label (ctest -N -LE '.+') and fails,
# naming them, if there is one.
execute_process(COMMAND ${CTEST} -N -LE ".+" WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${status}):\n${listing}")
endif()
if(NOT listing MATCHES "Total Tests: ([0-9]+)")
  message(FATAL_ERROR "ctest -N gave no test count:\n${listing}")
endif()
set(count ${CMAKE_MATCH_1})
if(NOT count EQUAL 0)
  string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${listing}")
  list(JOIN unlabelled "\n  " names)
  message(FATAL_ERROR "${count} tests carry no label:\n  ${names}")
endif()
message(STATUS "Every test carries a label")
