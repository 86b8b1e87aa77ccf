# Run by cpack -G DEB once the files are staged (CPACK_PRE_BUILD_SCRIPTS): adds
# the packages of the libraries that the programs and plug-ins link, as
# dpkg-shlibdeps finds them, to the declared dependencies. CPack's own look-up
# (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would add ldconfig scripts too, for the
# plug-ins in /usr/lib/velistrom, which are no libraries of the linker's path.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(SHLIBDEPS dpkg-shlibdeps)
if(NOT SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to find the package's library dependencies")
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
set(elves)
foreach(f IN LISTS files)
  if(NOT IS_SYMLINK "${root}/${f}")
    file(READ "${root}/${f}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elves "./${f}")
    endif()
  endif()
endforeach()
if(NOT elves)
  message(FATAL_ERROR "no program found in ${root}")
endif()
# dpkg-shlibdeps looks for a source package's control file and a package folder.
file(WRITE "${root}/debian/control" "")
file(MAKE_DIRECTORY "${root}/DEBIAN")
execute_process(COMMAND ${SHLIBDEPS} --ignore-missing-info -O ${elves}
                WORKING_DIRECTORY "${root}" RESULT_VARIABLE status
                OUTPUT_VARIABLE found ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${root}/debian" "${root}/DEBIAN")
if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=(.+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies:\n${errors}")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
