# Linux on s390x, the tests run under qemu-user:
#   cmake -S . -B build-s390x --toolchain cmake/toolchains/s390x-linux-gnu.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
#   cmake --build build-s390x && ctest --test-dir build-s390x
set(NUMECHO_CROSS_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
