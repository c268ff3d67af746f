# Fails when a manual page's title line does not name VERSION, the
# project's version, as "NAME VERSION".
foreach(page IN LISTS PAGES)
  file(STRINGS "${page}" title REGEX "^\\.TH " LIMIT_COUNT 1)
  string(REGEX MATCH "\"[a-z]+ ([0-9.]+)\"" named "${title}")
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${page} names version '${CMAKE_MATCH_1}', the project is ${VERSION}:\n  ${title}")
  endif()
endforeach()
