# Linux on 64-bit LoongArch (Debian's loong64 port: LA64 with hardware
# floating point). The tests run under qemu-user:
#   cmake --workflow --preset loong64   (configure, build and test: CMakePresets.json)
# g++ 14 and later use LoongArch's vector instructions (LSX), which
# qemu-user runs from 8.1 on: Debian 12's 7.2 stops the program with an
# illegal instruction.
set(NUMECHO_CROSS_ARCH loongarch64)
set(NUMECHO_CROSS_QEMU_MINIMUM 8.1)
set(NUMECHO_CROSS_SUITES "Debian 13 and later have it, Debian 12 has none")
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
