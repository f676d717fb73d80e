# Shared by the Linux cross toolchain files: Debian's g++-ARCH-linux-gnu, and
# qemu-user as the emulator for what the build runs (the tests), with the
# cross toolchain's own ARCH libraries. The including file sets
# NUMECHO_CROSS_ARCH.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${NUMECHO_CROSS_ARCH})
set(CMAKE_C_COMPILER ${NUMECHO_CROSS_ARCH}-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER ${NUMECHO_CROSS_ARCH}-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${NUMECHO_CROSS_ARCH}-static -L /usr/${NUMECHO_CROSS_ARCH}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/${NUMECHO_CROSS_ARCH}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
