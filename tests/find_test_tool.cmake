# find_test_tool(VARIABLE NAME PACKAGE), for a test script run with
# `cmake -P`: finds the program NAME on the PATH when the test runs, not
# when the build is configured, so that the test is registered on every
# machine. Without the program the test fails under CI (the environment's
# CI set, and not "false" or "0"): there a missing tool means that
# scripts/setup misses a package. Elsewhere VARIABLE is left empty, for the
# script to return, after the line "NAME is not installed ...: test
# skipped", which the test's SKIP_REGULAR_EXPRESSION makes a skipped test.
function(find_test_tool variable name package)
  find_program(found ${name} NO_CACHE)
  set(${variable} "${found}" PARENT_SCOPE)
  if(found)
    return()
  endif()
  set(${variable} "" PARENT_SCOPE)
  set(ci "$ENV{CI}")
  if(NOT ci STREQUAL "" AND NOT ci STREQUAL "false" AND NOT ci STREQUAL "0")
    message(FATAL_ERROR "${name} is not on the PATH, and CI runs every test: "
                        "scripts/setup installs it with the Debian package ${package}")
  endif()
  message(STATUS "${name} is not installed (Debian package ${package}): test skipped")
endfunction()
