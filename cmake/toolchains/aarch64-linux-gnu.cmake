# Linux on aarch64, the tests run under qemu-user:
#   cmake -S . -B build-aarch64 --toolchain cmake/toolchains/aarch64-linux-gnu.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
#   cmake --build build-aarch64 && ctest --test-dir build-aarch64
set(NUMECHO_CROSS_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
