# Fails on an include under ROOT that does not name its folder
# ("executor/stores.h", "session/run_state.h") as PATTERN says, or that
# climbs out of one ("../compiler/names.h"). Such includes are found next to
# the including file and so pass by the layer include paths, which make an
# include of a layer above fail to compile. EXEMPT lists, comma-separated,
# the bare names that come from libraries of their own (velora.h).
#   cmake -DROOT=DIR -DWHAT=NAME -DPATTERN=REGEX [-DEXEMPT=a.h,b.h] -P this
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" exempt "${EXEMPT}")
file(GLOB_RECURSE sources ${ROOT}/*.h ${ROOT}/*.cpp ${ROOT}/*.def)
set(bad)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" name "${line}")
    if(name IN_LIST exempt)
      continue()
    endif()
    if(NOT name MATCHES "${PATTERN}")
      file(RELATIVE_PATH where ${ROOT} ${source})
      list(APPEND bad "${where}: ${name}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "${WHAT} includes that do not name their folder:\n  ${text}")
endif()
