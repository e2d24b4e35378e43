# The manual page, the copyright file and the changelogs (the project's and
# the package's own) as a Debian package carries them: compressed with
# gzip -9n, which leaves out the name and the time stamp so that two builds
# give the same bytes.
find_program(PETPEEK_GZIP gzip REQUIRED)

# The copyright file in Debian's machine-readable format, its license
# paragraph taken from LICENSE: each line indented, empty ones as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE petpeek_license)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" petpeek_license "${petpeek_license}")
string(REGEX REPLACE "\n+$" "" petpeek_license "${petpeek_license}")
string(REPLACE "\n\n" "\n.\n" petpeek_license "${petpeek_license}")
string(REPLACE "\n" "\n " PETPEEK_LICENSE_TEXT " ${petpeek_license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)

set(petpeek_gzipped)
set(petpeek_pages "doc/petpeek.1|petpeek.1.gz" "doc/petpeek-preview.1|petpeek-preview.1.gz" "doc/petpeek-show.1|petpeek-show.1.gz")
set(petpeek_installed_pages ${CMAKE_BINARY_DIR}/petpeek.1.gz ${CMAKE_BINARY_DIR}/petpeek-preview.1.gz ${CMAKE_BINARY_DIR}/petpeek-show.1.gz)
# petpeek-catalog's page comes with the program.
if(PETPEEK_CATALOG)
  list(APPEND petpeek_pages "doc/petpeek-catalog.1|petpeek-catalog.1.gz")
  list(APPEND petpeek_installed_pages ${CMAKE_BINARY_DIR}/petpeek-catalog.1.gz)
endif()
foreach(pair ${petpeek_pages}
    "CHANGELOG.md|changelog.gz" "packaging/changelog.Debian|changelog.Debian.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 gzipped)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${gzipped}
    COMMAND ${PETPEEK_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${CMAKE_BINARY_DIR}/${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND petpeek_gzipped ${CMAKE_BINARY_DIR}/${gzipped})
endforeach()
add_custom_target(gzipped_docs ALL DEPENDS ${petpeek_gzipped})

install(FILES ${petpeek_installed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package's own changelog and its lintian overrides mean something only
# inside the .deb: they are the "debian" component, which a plain
# `cmake --install` leaves out and packaging/cpack_project.cmake adds to
# the .deb alone.
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME petpeek
  COMPONENT debian EXCLUDE_FROM_ALL)
