# Formats the manual page with every groff warning on; any warning fails.
include(${CMAKE_CURRENT_LIST_DIR}/../find_test_tool.cmake)
find_test_tool(GROFF groff groff-base)
if(NOT GROFF)
  return()
endif()
execute_process(COMMAND ${GROFF} -man -ww -z "${PAGE}"
  RESULT_VARIABLE result ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not format cleanly:\n${warnings}")
endif()
