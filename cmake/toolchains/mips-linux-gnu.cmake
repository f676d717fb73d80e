# Linux on 32-bit big-endian MIPS (o32 with hardware floating point, Debian's
# former mips port). The tests run under qemu-user:
#   cmake --workflow --preset mips   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH mips)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
