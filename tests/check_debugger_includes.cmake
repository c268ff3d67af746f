# Fails on a debugger include that does not name its layer's folder
# ("session/run_state.h") or that climbs out of one. Such includes are found
# next to the including file and so pass by the layer include paths, which
# make an include of a layer above fail to compile.
file(GLOB_RECURSE sources ${DEBUGGER}/*.h ${DEBUGGER}/*.cpp ${DEBUGGER}/*.def)
set(bad)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" name "${line}")
    # The engine's interface and the lint's name reading come from their
    # own libraries.
    if(name STREQUAL "velora.h" OR name STREQUAL "name_lists.h")
      continue()
    endif()
    if(NOT name MATCHES "^(resources|platform|editor|session|windows|app)/[^/.][^/]*$")
      file(RELATIVE_PATH where ${DEBUGGER} ${source})
      list(APPEND bad "${where}: ${name}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "debugger includes that do not name their folder:\n  ${text}")
endif()
