# Linux on 32-bit ARM with floating point in software (Debian's armel port:
# ARMv5TE, soft-float, whose double arithmetic is libgcc's). The tests run
# under qemu-user:
#   cmake --workflow --preset armel   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH arm)
set(NUMECHO_CROSS_TRIPLE arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
