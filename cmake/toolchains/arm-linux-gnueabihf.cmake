# Linux on 32-bit ARM with hardware floating point, the tests run under
# qemu-user:
#   cmake -S . -B build-armhf --toolchain cmake/toolchains/arm-linux-gnueabihf.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
set(NUMECHO_CROSS_ARCH arm)
set(NUMECHO_CROSS_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
