# The shipped folder (the three programs with every data file beside them, as
# they run from build/bin) goes to lib/velistrom; launchers in bin, and a menu
# entry with its icon, so the desktop lists Velistrom.
include(GNUInstallDirs)

install(DIRECTORY ${VELISTROM_BIN_DIR}/ DESTINATION lib/velistrom USE_SOURCE_PERMISSIONS)
# The shipped folder is copied whole, so its programs are stripped here, as
# install(TARGETS) would (cmake --install --strip, cpack).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(f Velistrom Postelle Spreadwell velistrom_webview.so velistrom_sound.so velistrom_ftp.so)
      set(p \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/velistrom/\${f}\")
      if(EXISTS \"\${p}\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                --strip-unneeded \"\${p}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")
foreach(program Velistrom Postelle Spreadwell)
  string(TOLOWER ${program} launcher)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../lib/velistrom/${program}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${launcher}\" SYMBOLIC)")
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/velistrom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELISTROM_BIN_DIR}/velistrom.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

# The maker's address is the one the programs write to for support.
file(STRINGS ${CMAKE_SOURCE_DIR}/velistrom/mainwin/Compagnons.h support_line REGEX "kAdresseSupport\\[\\] = ")
string(REGEX MATCH "\"([^\"]+)\"" support_line "${support_line}")
set(SUPPORT_MAIL ${CMAKE_MATCH_1})
if(NOT SUPPORT_MAIL MATCHES "^[^@ ]+@[^@ ]+$")
  message(FATAL_ERROR "no support address found in velistrom/mainwin/Compagnons.h")
endif()

# A manual page per launcher, the copyright and the changelog, as Debian keeps
# them (gzip -9n: no name nor time in the file, so the package is reproducible).
set(doc_dir ${CMAKE_BINARY_DIR}/package)
set(doc_outputs)
foreach(page velistrom postelle spreadwell)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page}.1 ${doc_dir}/${page}.1 @ONLY)
  list(APPEND doc_outputs ${doc_dir}/${page}.1.gz)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/data/package/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/package/copyright ${doc_dir}/copyright @ONLY)
list(APPEND doc_outputs ${doc_dir}/changelog.gz)
foreach(out ${doc_outputs})
  string(REGEX REPLACE "\\.gz$" "" in ${out})
  add_custom_command(OUTPUT ${out} COMMAND gzip -9nf -k ${in} DEPENDS ${in})
endforeach()
add_custom_target(velistrom_package_docs ALL DEPENDS ${doc_outputs})
foreach(page velistrom postelle spreadwell)
  install(FILES ${doc_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velistrom)

# cpack -G DEB: a Debian package of the same install. The libraries' packages come
# from dpkg-shlibdeps (cmake/PackageDepends.cmake); what the programs start or
# load by name is listed here.
set(CPACK_PACKAGE_NAME velistrom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velistrom developers <${SUPPORT_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Screen capture for the X11 desktop")
# CPack puts the summary above this, as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velistrom captures a region, a window or the whole screen, keeps the
captures in a list of thumbnails, and saves them as BMP, JPEG, GIF or
PNG, prints them, mails them or hands them to an image editor. It also
takes timed and periodic captures and makes animated GIFs from them.
.
Its companions Postelle and Spreadwell upload a capture to an image host:
Postelle gives the codes of links to paste into a forum message,
Spreadwell opens the picture's page in the web browser.
.
The programs speak French or English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The programs come stripped; nothing to run at install time. The library
# dependencies come from a script of ours: CPack's own look-up would add
# ldconfig scripts for the plug-ins in /usr/lib/velistrom.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageDepends.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, xdg-utils, fonts-liberation2, fonts-crosextra-carlito, fonts-comic-neue")
include(CPack)
