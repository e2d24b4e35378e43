# Run by cpack after each package (CPACK_POST_BUILD_SCRIPTS), or with
# cmake -DFILES=... -P: writes SHA256SUMS beside the files, as sha256sum does.
#
# One SHA256SUMS serves every form made in a folder (the .deb, the RPM and
# the source tarball all land in the build folder): a new sum replaces the
# line of the same name and the others stay, sorted by name, so that
# `sha256sum -c SHA256SUMS` checks whatever was downloaded beside it.
# cpack runs this on the package in its staging folder, before it copies
# it to CPACK_PACKAGE_DIRECTORY (the build folder), where the sums go.
if(NOT FILES)
  set(FILES ${CPACK_PACKAGE_FILES})
endif()
foreach(file IN LISTS FILES)
  get_filename_component(folder "${file}" DIRECTORY)
  if(CPACK_PACKAGE_FILES AND CPACK_PACKAGE_DIRECTORY)
    set(folder "${CPACK_PACKAGE_DIRECTORY}")
  endif()
  get_filename_component(name "${file}" NAME)
  file(SHA256 "${file}" sum)
  set(sums "${folder}/SHA256SUMS")
  set(lines)
  if(EXISTS "${sums}")
    file(STRINGS "${sums}" lines)
  endif()
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" name_pattern "${name}")
  list(FILTER lines EXCLUDE REGEX "^[0-9a-f]+  ${name_pattern}$")
  list(APPEND lines "${sum}  ${name}")
  # Sorted by name, the part after the sum.
  set(keyed)
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 66 -1 key)
    list(APPEND keyed "${key}|${line}")
  endforeach()
  list(SORT keyed)
  set(text "")
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*[|]" "" line "${entry}")
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${sums}" "${text}")
  message(STATUS "SHA256SUMS: ${sum}  ${name}")
endforeach()
