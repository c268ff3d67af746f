# Debian packages of the install components, made by `cpack -G DEB` in a
# build folder configured with CMAKE_INSTALL_PREFIX=/usr (scripts/package):
#   library      libvelora1      the shared library and its soname link
#   development  libvelora-dev   velora.h, the .so link, velora.pc, the CMake
#                                package and velora(3)
#   tool         velora          the command-line tool and velora(1)
#   debugger     zavevuve        the debugger, its desktop entry, icon and
#                                AppStream metainfo
#   python       python3-velora  the Python package velora
# The version is the project's; the 1 in libvelora1 is the library's
# SOVERSION. Dependencies on other packages come from dpkg-shlibdeps.
# debian_staging.cmake gives every staged package its copyright file and
# changelog, compresses its manual pages and strips its binaries;
# debian_finish.cmake leaves cpack's ldconfig calls out of libvelora1.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velora)
set(CPACK_PACKAGE_VENDOR "The Velora developers")
set(VELORA_PACKAGE_MAINTAINER
  "Velora maintainers <maintainers@users.noreply.c-seed-9f93d1ee.example>"
  CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VELORA_PACKAGE_MAINTAINER}")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL library development tool python)
if(VELORA_DEBUGGER)
  list(APPEND CPACK_COMPONENTS_ALL debugger)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Components name their packages themselves (below).
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS OFF)

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libvelora1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# The library's folder is one ldconfig keeps a cache of: the trigger renews
# it once after all packages of an installation are unpacked. The symbols
# file lists each exported call with the version it came in, so that a
# program built against the library depends on the oldest one that has
# every call it uses (tests/packages/check_packages.sh holds it to the
# library's exports).
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/libvelora1/triggers ${PROJECT_SOURCE_DIR}/packaging/libvelora1/symbols)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
  "change-table engine for text conversion - shared library
Velora runs change tables: small programs of search and replacement
rules, organised in groups with stores, switches and defines, that
transliterate, convert encodings and clean up text.

This package holds the shared library with the engine's C interface.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libvelora1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "change-table engine for text conversion - development files
Velora runs change tables: small programs of search and replacement
rules, organised in groups with stores, switches and defines, that
transliterate, convert encodings and clean up text.

This package holds what programs need to build against the engine: the
header velora.h, a pkg-config file, a CMake package and the manual page
velora(3).")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME velora)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION text)
set(CPACK_DEBIAN_TOOL_DESCRIPTION
  "run Velora change tables over text files
Velora runs change tables: small programs of search and replacement
rules, organised in groups with stores, switches and defines, that
transliterate, convert encodings and clean up text.

This package holds the velora command-line tool, which runs a table over
a file or a pipe, checks a table for errors and traces its matches.")

set(CPACK_DEBIAN_DEBUGGER_PACKAGE_NAME zavevuve)
set(CPACK_DEBIAN_DEBUGGER_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DEBUGGER_DESCRIPTION
  "debugger for Velora change tables
Velora runs change tables: small programs of search and replacement
rules, organised in groups with stores, switches and defines, that
transliterate, convert encodings and clean up text.

This package holds zavevuve, a Qt application in which table authors
write a table, run it over an input file and step through it with
breakpoints and watches.")

# The Python package holds no compiled code: it reaches libvelora.so.1
# through ctypes, so it fits every architecture and names the library
# package itself.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-velora)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any, libvelora1 (>= ${PROJECT_VERSION})")
# Its maintainer scripts byte-compile it on install and remove that again.
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/python3-velora/postinst ${PROJECT_SOURCE_DIR}/packaging/python3-velora/prerm)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION
  "change-table engine for text conversion - Python 3 package
Velora runs change tables: small programs of search and replacement
rules, organised in groups with stores, switches and defines, that
transliterate, convert encodings and clean up text.

This package holds the Python module velora, which compiles tables and
converts strings, bytes, files and streams through the engine, from any
number of threads and in Dask or multiprocessing workers.")

# Every staged package gets Debian's documentation files (see
# debian_staging.cmake), made from these. The changelog's date honours
# SOURCE_DATE_EPOCH (scripts/package sets it to the last commit's).
set(CPACK_VELORA_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_VELORA_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
string(TIMESTAMP VELORA_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CPACK_VELORA_CHANGELOG} @ONLY)
# The programs' link to the library becomes a dependency on libvelora1: the
# library's staged folder is searched (relative to the program's staged
# folder, where dpkg-shlibdeps runs) and shlibs.local names its package,
# in the words of the shlibs file that libvelora1 gets.
set(CPACK_VELORA_PROGRAM_COMPONENTS tool debugger)
set(CPACK_VELORA_SHLIBS "libvelora 1 libvelora1 (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../library${CMAKE_INSTALL_FULL_LIBDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_finish.cmake)

include(CPack)
