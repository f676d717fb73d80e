# Linux on s390x, the tests run under qemu-user:
#   cmake --workflow --preset s390x   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
