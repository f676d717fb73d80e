# Shared by the Linux cross toolchain files: Debian's g++ for the target's
# triple, and qemu-user as the emulator for what the build runs (the tests),
# with the cross toolchain's own libraries. The including file sets
# NUMECHO_CROSS_ARCH, the processor; and NUMECHO_CROSS_TRIPLE where the
# triple is not ARCH-linux-gnu, and NUMECHO_CROSS_QEMU where qemu names the
# processor otherwise.
if(NOT NUMECHO_CROSS_TRIPLE)
  set(NUMECHO_CROSS_TRIPLE ${NUMECHO_CROSS_ARCH}-linux-gnu)
endif()
if(NOT NUMECHO_CROSS_QEMU)
  set(NUMECHO_CROSS_QEMU ${NUMECHO_CROSS_ARCH})
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${NUMECHO_CROSS_ARCH})
set(CMAKE_C_COMPILER ${NUMECHO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NUMECHO_CROSS_TRIPLE}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${NUMECHO_CROSS_QEMU}-static -L /usr/${NUMECHO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${NUMECHO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
