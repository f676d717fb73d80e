# Linux on aarch64, the tests run under qemu-user:
#   cmake --workflow --preset aarch64   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
