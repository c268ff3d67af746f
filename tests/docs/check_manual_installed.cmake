# Installs the build into a scratch prefix and checks that the manual page
# of the C interface arrives in section 3 beside the library's header.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "installing the build failed")
endif()
file(GLOB_RECURSE pages "${PREFIX}/*/velora.3")
list(FILTER pages INCLUDE REGEX "/man3/velora\\.3$")
file(REMOVE_RECURSE "${PREFIX}")
if(NOT pages)
  message(FATAL_ERROR "velora.3 is not installed in a man3 folder")
endif()
