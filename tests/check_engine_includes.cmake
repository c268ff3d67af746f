# Fails on an engine include that does not name its folder ("executor/stores.h",
# or "executor/plain_run/staged_output.h" for a file's private parts) or
# that climbs out of one ("../compiler/names.h"). Such includes are found
# next to the including file and so pass by the layer include paths, which
# make an include of a layer above fail to compile.
file(GLOB_RECURSE sources ${ENGINE}/*.h ${ENGINE}/*.cpp ${ENGINE}/*.def)
set(bad)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" name "${line}")
    if(name STREQUAL "velora.h")
      continue()
    endif()
    if(NOT name MATCHES "^[a-z_]+/([a-z_]+/)?[^/.][^/]*$")
      file(RELATIVE_PATH where ${ENGINE} ${source})
      list(APPEND bad "${where}: ${name}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "engine includes that do not name their folder:\n  ${text}")
endif()
