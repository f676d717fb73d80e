# Linux on i686 (32-bit x86), the tests run under qemu-user:
#   cmake -S . -B build-i686 --toolchain cmake/toolchains/i686-linux-gnu.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
set(NUMECHO_CROSS_ARCH i686)
set(NUMECHO_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
