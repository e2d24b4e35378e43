# The hardening flags of optimized builds (Release, RelWithDebInfo, MinSizeRel):
# Debian's own set from dpkg-buildflags where it is at hand, the usual set elsewhere.
#
# A viewer of files downloaded from anywhere is where fortified libc calls,
# stack protection and a read-only, immediately bound relocation table
# count. On a native Debian build, dpkg-buildflags (hardening=+all) speaks
# first, so that a distribution's choices, and a packager's DEB_*FLAGS
# settings, win; what it leaves out of the set below (older dpkg gives no
# stack clash or control-flow protection) is added. Debug builds and
# sanitizer builds (the fuzz targets) stay as they are: _FORTIFY_SOURCE
# needs the optimizer, and hides faults from AddressSanitizer.
# -DPETPEEK_HARDENING=OFF gives the plain build, for comparing speed.
option(PETPEEK_HARDENING "Build optimized builds with the hardening flags" ON)

include(CheckCXXSourceCompiles)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

set(petpeek_optimized_configs Release,RelWithDebInfo,MinSizeRel)

if(PETPEEK_HARDENING AND NOT EMSCRIPTEN AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(petpeek_compile_flags)
  set(petpeek_link_flags)

  if(MINGW)
    # What Windows has of the same: address space layout randomisation with
    # the whole 64-bit range, and no code run from data pages. Recent
    # binutils set these by default; saying so keeps older ones in line.
    set(petpeek_link_flags -Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  else()
    find_program(PETPEEK_DPKG_BUILDFLAGS dpkg-buildflags)
    mark_as_advanced(PETPEEK_DPKG_BUILDFLAGS)
    if(PETPEEK_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING)
      # Run in the source folder, so that its file-prefix map turns the
      # source path into "." wherever a path reaches the objects.
      foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
          COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${PETPEEK_DPKG_BUILDFLAGS} --get ${kind}
          WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
          OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
          RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
          set(flags "")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        foreach(flag IN LISTS flags)
          # The build type chooses optimization and debug information.
          # -Wdate-time is a warning that -Werror would make fatal, and
          # the usage text's build stamp is reproducible all the same:
          # the compiler takes it from SOURCE_DATE_EPOCH.
          if(flag MATCHES "^-O|^-g|^-Wdate-time$")
            continue()
          endif()
          if(kind STREQUAL "LDFLAGS")
            list(APPEND petpeek_link_flags ${flag})
          else()
            list(APPEND petpeek_compile_flags ${flag})
          endif()
        endforeach()
      endforeach()
      message(STATUS "Hardening flags from dpkg-buildflags: ${petpeek_compile_flags} ${petpeek_link_flags}")
    endif()

    # The usual set, for whatever dpkg-buildflags did not already decide.
    # _FORTIFY_SOURCE=3 needs the compiler's __builtin_dynamic_object_size.
    if(NOT petpeek_compile_flags MATCHES "_FORTIFY_SOURCE")
      check_cxx_source_compiles([[
        #if !defined(__has_builtin) || !__has_builtin(__builtin_dynamic_object_size)
        #error no dynamic object size
        #endif
        int main() { return 0; }]] PETPEEK_HAS_DYNAMIC_OBJECT_SIZE)
      if(PETPEEK_HAS_DYNAMIC_OBJECT_SIZE)
        list(APPEND petpeek_compile_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3)
      else()
        list(APPEND petpeek_compile_flags -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
      endif()
    endif()
    set(wanted -fstack-protector-strong -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
      list(APPEND wanted -fcf-protection)
    endif()
    foreach(flag IN LISTS wanted)
      if(NOT flag IN_LIST petpeek_compile_flags)
        string(MAKE_C_IDENTIFIER "PETPEEK_HAS${flag}" result)
        check_cxx_compiler_flag(${flag} ${result})
        if(${result})
          list(APPEND petpeek_compile_flags ${flag})
        endif()
      endif()
    endforeach()
    foreach(flag -Wl,-z,relro -Wl,-z,now)
      string(REPLACE "-Wl,-z," "" option "${flag}")
      if(NOT petpeek_link_flags MATCHES "(^|;|,)${option}(,|;|$)")
        string(MAKE_C_IDENTIFIER "PETPEEK_HAS${flag}" result)
        check_linker_flag(CXX ${flag} ${result})
        if(${result})
          list(APPEND petpeek_link_flags ${flag})
        endif()
      endif()
    endforeach()

    # Position-independent executables, so that the program's own code is
    # placed at random as the libraries are.
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  endif()

  add_compile_options("$<$<CONFIG:${petpeek_optimized_configs}>:${petpeek_compile_flags}>")
  add_link_options("$<$<CONFIG:${petpeek_optimized_configs}>:${petpeek_link_flags}>")
  message(STATUS "Hardening of optimized builds: ${petpeek_compile_flags} ${petpeek_link_flags}")
endif()

# GCC and binutils name themselves in a .comment section of every ELF
# program; nothing reads it, and Debian's packages leave it out. A stripped
# install (cpack, cmake --install --strip) removes it from the installed
# programs named here.
function(petpeek_strip_comment)
  if(CMAKE_OBJCOPY AND NOT WIN32 AND NOT APPLE)
    foreach(target IN LISTS ARGN)
      install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
    endforeach()
  endif()
endfunction()
