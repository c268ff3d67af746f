# Runs inside cpack after the install components are staged, one folder per
# component under CPACK_TEMPORARY_DIRECTORY, and before the packages are
# made. Brings each staged package into Debian's layout:
#   usr/share/doc/PACKAGE/copyright and changelog.gz in every package,
#   manual pages compressed with gzip -9n,
#   programs and libraries stripped as dh_strip does (symbols, and the
#   .comment and .note sections),
#   debian/shlibs.local in the packages with programs, so that
#   dpkg-shlibdeps (run by cpack in that folder) turns a link to
#   libvelora.so.1 into a dependency on libvelora1; cpack removes that
#   folder again before packing.
# The CPACK_VELORA_* values come from packaging.cmake.

cmake_policy(VERSION 3.25)

function(install_plain_file source destination_dir name)
  file(MAKE_DIRECTORY "${destination_dir}")
  file(COPY_FILE "${source}" "${destination_dir}/${name}")
  file(CHMOD "${destination_dir}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

function(gzip_file file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

function(add_documentation staged package)
  set(doc "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  install_plain_file("${CPACK_VELORA_COPYRIGHT}" "${doc}" copyright)
  install_plain_file("${CPACK_VELORA_CHANGELOG}" "${doc}" changelog)
  gzip_file("${doc}/changelog")
endfunction()

function(compress_manual_pages staged)
  file(GLOB_RECURSE pages LIST_DIRECTORIES false "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/*")
  foreach(page IN LISTS pages)
    if(NOT page MATCHES "\\.gz$" AND NOT IS_SYMLINK "${page}")
      gzip_file("${page}")
    endif()
  endforeach()
endfunction()

function(strip_binaries staged)
  file(GLOB_RECURSE files LIST_DIRECTORIES false
    "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*" "${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/lib/*")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                              --strip-unneeded "${file}" RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "strip failed on ${file}")
      endif()
    endif()
  endforeach()
endfunction()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(staged "${CPACK_TEMPORARY_DIRECTORY}/${component}")
  add_documentation("${staged}" "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  compress_manual_pages("${staged}")
  strip_binaries("${staged}")
  if(component IN_LIST CPACK_VELORA_PROGRAM_COMPONENTS)
    file(WRITE "${staged}/debian/shlibs.local" "${CPACK_VELORA_SHLIBS}\n")
  endif()
endforeach()
