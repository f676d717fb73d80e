# Linux on i686 (Debian's i386 port), with the compiler's default flags: x87
# arithmetic and no SSE2. The tests run under qemu-user:
#   cmake -S . -B build-i686 --toolchain cmake/toolchains/i686-linux-gnu.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
#   cmake --build build-i686 && ctest --test-dir build-i686
set(NUMECHO_CROSS_ARCH i686)
set(NUMECHO_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
