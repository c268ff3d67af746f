cmake_policy(SET CMP0057 NEW)
# Lists the dynamic symbols the library defines and fails on any that is not
# one of the exported Vel* calls, or when one of them is missing.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
set(expected
  VelLoadTable VelLoadTableFromBuffer VelLoadTableFromBufferWithErrorCallback
  VelReinitializeTable VelUnloadTable VelSetErrorCallBack VelSetUTF8Encoding
  VelSetUpInputFilter VelSetUpOutputFilter VelProcessBuffer VelMultiProcessBuffer
  VelGetBuffer VelPutBuffer VelFlush VelProcessFile VelSetDebugCallbacks
  VelSetProgressCallback VelQueryStore VelQuerySwitch VelQueryInput VelQueryOutput
  VelGetActiveGroups VelGetActiveStore VelSetMessageBoxHandler VelSetMessagePump)
string(REPLACE "\n" ";" lines "${symbols}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) (.+)$")
    set(name ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "A")
      continue() # version node names
    endif()
    if(NOT name IN_LIST expected)
      message(FATAL_ERROR "unexpected exported symbol: ${name}")
    endif()
    list(APPEND found ${name})
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "missing exported symbol: ${name}")
  endif()
endforeach()
list(LENGTH found count)
message(STATUS "${count} exported symbols, all Vel* calls")
