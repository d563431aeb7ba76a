# The Debian package (scripts/package runs cpack on a built tree): the three
# programs, the module as a private library that est03-host reaches through
# its RUNPATH (cmake/InstallLayout.cmake), a desktop entry and icon for the
# window, man pages made from the programs' --help, est03-report's bash
# completion and the morning report's systemd user units.
include(${CMAKE_CURRENT_LIST_DIR}/InstallLayout.cmake)
set(_est03_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The menu starts est03-start, which gives a new user what the host needs
# first (packaging/est03-start.in). The desktop entry names it by its
# full path under the prefix the installation really uses, which only the
# install step knows (cpack installs under /usr).
if(TARGET est03-host AND TARGET est03-hostdb)
  configure_file(${_est03_packaging}/est03-start.in ${CMAKE_BINARY_DIR}/packaging/est03-start @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/est03-start DESTINATION ${EST03_INSTALL_MODULEDIR})
  install(CODE "
    set(EST03_START \"\${CMAKE_INSTALL_PREFIX}/${EST03_INSTALL_MODULEDIR}/est03-start\")
    configure_file(\"${_est03_packaging}/est03-host.desktop.in\" \"${CMAKE_BINARY_DIR}/packaging/est03-host.desktop\" @ONLY)")
  install(FILES ${CMAKE_BINARY_DIR}/packaging/est03-host.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_est03_packaging}/est03-host.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET est03-report)
  install(FILES ${_est03_packaging}/est03-report.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME est03-report)
  # The morning report by mail, for any user to enable (README.md).
  install(FILES ${PROJECT_SOURCE_DIR}/docs/systemd/est03-morning-report.service
                ${PROJECT_SOURCE_DIR}/docs/systemd/est03-morning-report.timer
          DESTINATION lib/systemd/user)
endif()

# Man pages from --help, run with no display and no database: each program
# answers --help before it looks for either. Part of every build, so that an
# install after a build has them; a sanitizer build leaves them out, as its
# programs' leak checks could fail the build.
find_program(EST03_HELP2MAN help2man)
set(_est03_man_summary_est03-host "shows the EST03 finished-goods stock report window")
set(_est03_man_summary_est03-report "makes the EST03 finished-goods stock report without a display")
set(_est03_man_summary_est03-hostdb "creates EST03 host databases and runs statements on them")
if(EST03_HELP2MAN AND NOT EST03_SANITIZE)
  set(_est03_pages)
  foreach(program IN ITEMS est03-host est03-report est03-hostdb)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page ${CMAKE_BINARY_DIR}/packaging/man/${program}.1.gz)
    # The sections --help has no place for (files, see also), with this
    # installation's folders.
    set(sections ${CMAKE_BINARY_DIR}/packaging/man/${program}.h2m)
    configure_file(${_est03_packaging}/man/${program}.h2m ${sections} @ONLY)
    add_custom_command(OUTPUT ${page}
      COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u EST03_ROLE_PASSWORD
              ${EST03_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
              "--name=${_est03_man_summary_${program}}" --include=${sections}
              --output=${CMAKE_BINARY_DIR}/packaging/man/${program}.1 $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/man/${program}.1
      DEPENDS ${program} ${sections}
      COMMENT "Man page of ${program}"
      VERBATIM)
    list(APPEND _est03_pages ${page})
  endforeach()
  add_custom_target(est03-man ALL DEPENDS ${_est03_pages})
  install(FILES ${_est03_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
elseif(NOT EST03_SANITIZE)
  message(STATUS "help2man not found: no man pages (scripts/install-deps installs it)")
endif()

set(CPACK_PACKAGE_NAME est03)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "EST03")
set(CPACK_PACKAGE_CONTACT "EST03 maintainers <est03@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finished-goods physical stock report (EST03)")
set(CPACK_PACKAGE_DESCRIPTION
  "The EST03 stock report module with its demo host program (est03-host),\n"
  "the command-line report for scheduled jobs (est03-report) and the\n"
  "host-database tool (est03-hostdb), on an embedded SQLite file or a\n"
  "PostgreSQL server.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# Staged through DESTDIR, so that the install step sees the prefix the files
# will really have (the desktop entry names est03-start by its full path).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The libraries the programs link come from dpkg-shlibdeps (the X11 and
# offscreen platform plugins come with libqt6gui6); these are what they use
# at run time without linking it: the report's font, Qt's own texts in the
# three languages, the desktop's opener of exported spreadsheets, and Qt's
# native Wayland platform (without it the window runs through XWayland).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
