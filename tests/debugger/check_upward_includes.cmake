# Builds the probes of the layers' include paths: each of UPWARD
# ("target=header") must fail because its header of a higher layer is not
# found; each of DOWNWARD must build.
set(bad)
foreach(probe IN LISTS UPWARD)
  string(REPLACE "=" ";" target_and_header "${probe}")
  list(GET target_and_header 0 target)
  list(GET target_and_header 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${header}: No such file" missing)
  if(result EQUAL 0 OR missing EQUAL -1)
    list(APPEND bad "${target} did not fail for want of ${header}")
  endif()
endforeach()
foreach(target IN LISTS DOWNWARD)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(APPEND bad "${target} did not build:\n${output}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "layer include paths:\n  ${text}")
endif()
