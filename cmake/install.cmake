# What cmake --install puts in place, and the Debian package that the build's
# package target (cmake --build BUILD --target package) makes of the same
# files:
#   bin/numecho
#   share/man/man1/numecho.1.gz      (numecho.1 where no gzip is found)
#   share/doc/numecho/copyright      the licence, in Debian's machine-readable form
#   share/doc/numecho/changelog.gz   (changelog where no gzip is found)
include(GNUInstallDirs)

# The folders that cmake --install and the package make are 0755, as
# Debian's are, whatever the umask of the one who builds: under Debian 13's
# default umask for a user, 0002, they would otherwise be 0775. CPack takes
# the same for the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(NUMECHO_DEFAULT_CONTACT "numecho developers <numecho@localhost>")
# The packager names the maintainer with CPack's own variable; the placeholder
# stands until then.
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NUMECHO_DEFAULT_CONTACT}")
endif()
set(NUMECHO_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
# The version that the build shows, in the manual page, the package and the
# release archives, is project()'s. While the newest section of CHANGELOG.md
# is "## [Unreleased]", the tree is on its way to that version: the build
# then shows VERSION~dev, which Debian orders before VERSION itself, and the
# manual page's date is "unreleased". Otherwise the newest section is the
# release, "## [VERSION] - YYYY-MM-DD", whose date the manual page gives.
# The test version_agrees holds the changelogs and the page to this.
file(STRINGS CHANGELOG.md numecho_sections REGEX "^## ")
if(NOT numecho_sections)
  message(FATAL_ERROR "CHANGELOG.md has no heading '## [Unreleased]' or '## [VERSION] - YYYY-MM-DD'")
endif()
list(GET numecho_sections 0 numecho_newest_section)
if(numecho_newest_section STREQUAL "## [Unreleased]")
  set(numecho_shown_version "${PROJECT_VERSION}~dev")
  set(NUMECHO_RELEASE_DATE unreleased)
elseif(numecho_newest_section MATCHES "^## \\[([^]]*)\\] - ([0-9]+-[0-9]+-[0-9]+)$")
  set(numecho_shown_version "${PROJECT_VERSION}")
  set(NUMECHO_RELEASE_DATE "${CMAKE_MATCH_2}")
else()
  message(FATAL_ERROR "CHANGELOG.md's newest heading '${numecho_newest_section}' is neither '## [Unreleased]' "
                      "nor '## [VERSION] - YYYY-MM-DD'")
endif()
# In the cache, where packaging/release.sh reads it.
set(NUMECHO_VERSION "${numecho_shown_version}" CACHE INTERNAL "The version that the build shows")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
configure_file(doc/numecho.1 ${CMAKE_CURRENT_BINARY_DIR}/doc/numecho.1 @ONLY)

# The manual page and the changelog are installed compressed, as gzip -9n
# makes them: no name or time in the header, so the bytes are reproducible.
# The page stays beside its compressed form, for the release archives.
find_program(GZIP gzip)
set(numecho_man_page ${CMAKE_CURRENT_BINARY_DIR}/doc/numecho.1)
set(numecho_changelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog)
if(GZIP)
  foreach(document IN ITEMS ${numecho_man_page} ${numecho_changelog})
    add_custom_command(OUTPUT ${document}.gz
      COMMAND ${GZIP} -9nkf ${document}
      DEPENDS ${document} VERBATIM)
  endforeach()
  set(numecho_man_page ${numecho_man_page}.gz)
  set(numecho_changelog ${numecho_changelog}.gz)
  # Made with the program, so that installing after building it alone works.
  add_custom_target(numecho_docs DEPENDS ${numecho_man_page} ${numecho_changelog})
  add_dependencies(numecho numecho_docs)
endif()

install(TARGETS numecho RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program keeps no compiler notes either (.comment, .note), as
# Debian's own packages do.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:numecho>\"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"strip failed on the installed numecho\")
      endif()
    endif()")
endif()
install(FILES ${numecho_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${numecho_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package target makes the Debian package in the build folder, named for
# the project's version and the machine: numecho_VERSION_ARCH.deb. CPack
# packs with dpkg-deb, runs file on what it packs and dpkg-shlibdeps for the
# dependencies; without them the target fails, which configuring says.
set(numecho_package_tools_missing "")
foreach(tool dpkg-deb dpkg-shlibdeps file)
  find_program(numecho_${tool} ${tool})
  if(NOT numecho_${tool})
    list(APPEND numecho_package_tools_missing ${tool})
  endif()
endforeach()
if(numecho_package_tools_missing)
  list(JOIN numecho_package_tools_missing ", " numecho_package_tools_missing)
  message(STATUS "Target package cannot be built: no ${numecho_package_tools_missing} "
                 "(apt-get install dpkg-dev file)")
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numecho)
set(CPACK_PACKAGE_VERSION "${NUMECHO_VERSION}")
set(CPACK_PACKAGE_VENDOR "numecho developers")
set(CPACK_PACKAGE_CONTACT "${NUMECHO_DEFAULT_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "write the numbers of numbers.txt with six significant digits")
# The summary comes first by itself; these are the wrapped lines after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "numecho reads the file numbers.txt in the working directory and writes its
numbers to standard output, up to the end of the file or the first text that
is not a number, one per line, in general notation with six significant
digits, each converted exactly however many digits it has.
.
It streams the file through a fixed buffer, so memory stays flat however long
the file or any one number is, and it reports a failure to read the file or
to write the output on standard error with a non-zero exit status.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
