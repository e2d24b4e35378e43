# Cross build for 32-bit ARM with hardware floating point (Debian's
# armhf), where char is unsigned and long has 32 bits.
set(petpeek_triplet arm-linux-gnueabihf)
set(petpeek_processor arm)
set(petpeek_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
