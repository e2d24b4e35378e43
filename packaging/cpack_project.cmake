# Read by cpack for every package it makes (CPACK_PROJECT_CONFIG_FILE): what
# differs between the .deb, the RPM, the Windows zip and the source tarball.

# The .deb alone carries the Debian changelog and the lintian overrides,
# the install component "debian" that a plain install leaves out.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_PETPEEK_BINARY_DIR};petpeek;debian;/")
endif()

# The zip stores local time: the same SOURCE_DATE_EPOCH must give the same
# bytes in every time zone.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(ENV{TZ} UTC)
endif()

# The source tarball (the package_source target) holds the files that git
# tracks and nothing else: in a checkout, whatever git does not track is
# left out, build folders, editors' backups and the like included; from
# an unpacked tarball, which has no git, the patterns in CMakeLists.txt
# (what .gitignore names) and the build folder itself.
if(CPACK_INSTALLED_DIRECTORIES)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_pattern "${CPACK_PETPEEK_SOURCE_DIR}")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" binary_pattern "${CPACK_PETPEEK_BINARY_DIR}")
  list(APPEND CPACK_IGNORE_FILES "^${binary_pattern}/")
  find_program(git git)
  if(git AND EXISTS "${CPACK_PETPEEK_SOURCE_DIR}/.git")
    # One name a line (CMake's strings hold no NUL). A name that git
    # quotes (a newline or a quote in it) or that holds a semicolon stays
    # in the tarball, and the release check, comparing the tarball with
    # git ls-files, says so.
    execute_process(COMMAND "${git}" -c core.quotePath=false ls-files --others --directory
      WORKING_DIRECTORY "${CPACK_PETPEEK_SOURCE_DIR}"
      OUTPUT_VARIABLE untracked RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "git ls-files failed in ${CPACK_PETPEEK_SOURCE_DIR}")
    endif()
    string(REPLACE ";" "." untracked "${untracked}")
    string(REPLACE "\n" ";" untracked "${untracked}")
    foreach(name IN LISTS untracked)
      if(name STREQUAL "")
        continue()
      endif()
      string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" name_pattern "${name}")
      if(name MATCHES "/$")
        list(APPEND CPACK_IGNORE_FILES "^${source_pattern}/${name_pattern}")
      else()
        list(APPEND CPACK_IGNORE_FILES "^${source_pattern}/${name_pattern}$")
      endif()
    endforeach()
  endif()
endif()
