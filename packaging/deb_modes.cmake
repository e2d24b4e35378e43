# Run by cpack after it makes the .deb (CPACK_POST_BUILD_SCRIPTS): gives the
# three members of the .deb's ar archive mode 644, as dpkg-deb does.
#
# cpack writes debian-binary, control.tar.gz and data.tar.gz as files of
# its own first, with the builder's umask, and the ar headers keep their
# modes: under umask 002 they read 664 and the package's bytes differ. Each
# header is 60 bytes of text, its mode the octal field at bytes 40-47, its
# member's size the decimal field at bytes 48-57; members start at even
# offsets.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "[.]deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is no ar archive")
  endif()
  set(offset 8)
  while(offset LESS size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT mode STREQUAL "100644  ")
      math(EXPR at "${offset} + 40")
      execute_process(COMMAND printf "100644  "
        COMMAND dd "of=${package}" bs=1 seek=${at} count=8 conv=notrunc status=none
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
