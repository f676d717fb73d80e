# Linux on i686 (Debian's i386 port), with the compiler's default flags: x87
# arithmetic and no SSE2. The tests run under qemu-user:
#   cmake --workflow --preset i686   (configure, build and test: CMakePresets.json)
set(NUMECHO_CROSS_ARCH i686)
set(NUMECHO_CROSS_QEMU i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
