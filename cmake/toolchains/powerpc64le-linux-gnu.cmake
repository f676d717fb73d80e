# Linux on 64-bit little-endian POWER (Debian's ppc64el port), where long
# double is the IBM double-double pair, not an IEEE format. The tests run
# under qemu-user:
#   cmake --workflow --preset ppc64le   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH powerpc64le)
set(NUMECHO_CROSS_QEMU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
