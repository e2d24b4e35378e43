# The build stamp of the usage text from SOURCE_DATE_EPOCH with every
# compiler, so that two builds of the same commit give the same bytes.
#
# GCC, and clang from version 18, take __DATE__ and __TIME__ from
# SOURCE_DATE_EPOCH (in UTC) by themselves. Older clang, Debian 12's own
# and the one inside its Emscripten, takes the clock: there the stamp is
# worked out here, when configuring, as GCC would write it.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"
    AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 18)
  string(TIMESTAMP petpeek_date "%b %d %Y" UTC)
  string(REGEX REPLACE "^([A-Za-z]+) 0" "\\1  " petpeek_date "${petpeek_date}")
  string(TIMESTAMP petpeek_time "%H:%M:%S" UTC)
  add_compile_options(-Wno-builtin-macro-redefined)
  add_compile_definitions("__DATE__=\"${petpeek_date}\"" "__TIME__=\"${petpeek_time}\"")
endif()
