# Cross build for s390x, a big-endian machine, with Debian's cross compiler.
set(petpeek_triplet s390x-linux-gnu)
set(petpeek_processor s390x)
set(petpeek_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
