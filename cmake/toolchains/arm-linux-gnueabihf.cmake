# Linux on 32-bit ARM with hardware floating point (Debian's armhf port, as on
# a Raspberry Pi). The tests run under qemu-user:
#   cmake --workflow --preset armhf   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH arm)
set(NUMECHO_CROSS_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
