# Linux on 64-bit RISC-V (RV64GC, Debian's riscv64 port). The tests run under
# qemu-user:
#   cmake --workflow --preset riscv64   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
