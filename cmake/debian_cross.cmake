# Shared part of the cross builds for Linux machines with Debian's cross
# compilers: the including file sets petpeek_triplet (the compiler prefix
# and sysroot name), petpeek_processor and petpeek_qemu. Tests run under
# qemu-user with the cross sysroot that Debian installs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${petpeek_processor})
set(CMAKE_C_COMPILER ${petpeek_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${petpeek_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${petpeek_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${petpeek_qemu} -L /usr/${petpeek_triplet})
