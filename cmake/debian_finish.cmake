# Runs inside cpack after the packages are made (CPACK_PACKAGE_FILES), before
# they are copied out. cpack gives a package with a shared library in the
# ldconfig folders a postinst and a postrm that call ldconfig; libvelora1
# has an ldconfig trigger instead (packaging/libvelora1/triggers), so its
# package is made again without those two scripts.

cmake_policy(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGV}")
  endif()
endfunction()

function(drop_ldconfig_scripts deb)
  get_filename_component(tree "${deb}.tree" ABSOLUTE)
  file(REMOVE_RECURSE "${tree}")
  run(dpkg-deb --raw-extract "${deb}" "${tree}")
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  run(dpkg-deb --root-owner-group -Zxz --build "${tree}" "${deb}")
  file(REMOVE_RECURSE "${tree}")
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  if(name MATCHES "^${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME}_")
    drop_ldconfig_scripts("${deb}")
  endif()
endforeach()
