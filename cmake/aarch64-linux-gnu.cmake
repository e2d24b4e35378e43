# Cross build for 64-bit ARM (Debian's arm64), as on most single-board
# computers today, with Debian's cross compiler.
set(petpeek_triplet aarch64-linux-gnu)
set(petpeek_processor aarch64)
set(petpeek_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
