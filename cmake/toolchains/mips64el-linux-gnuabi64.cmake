# Linux on 64-bit little-endian MIPS (Debian's mips64el port: MIPS64r2, the
# n64 ABI with hardware floating point; long double is IEEE binary128 in
# software). The tests run under qemu-user:
#   cmake --workflow --preset mips64el   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH mips64el)
set(NUMECHO_CROSS_TRIPLE mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
