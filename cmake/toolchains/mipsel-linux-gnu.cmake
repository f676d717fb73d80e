# Linux on 32-bit little-endian MIPS (Debian's mipsel port: MIPS32r2, the
# o32 ABI with hardware floating point). The tests run under qemu-user:
#   cmake --workflow --preset mipsel   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH mipsel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
