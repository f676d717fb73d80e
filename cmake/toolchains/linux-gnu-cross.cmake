# Shared by the Linux cross toolchain files: Debian's g++ for the target
# triple, and qemu-user as the emulator for what the build runs (the tests),
# with the cross toolchain's own libraries. The including file sets
# NUMECHO_CROSS_ARCH, and NUMECHO_CROSS_TRIPLE and NUMECHO_CROSS_QEMU where
# Debian's names differ from ARCH-linux-gnu and qemu-ARCH.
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
set(CMAKE_FIND_ROOT_PATH /usr/${NUMECHO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian 12 and 13 install qemu-user's static programs as qemu-ARCH-static
# (package qemu-user-static); later suites as qemu-ARCH (package qemu-user).
# The tests cannot run without one, so a build with none stops here.
find_program(NUMECHO_QEMU NAMES qemu-${NUMECHO_CROSS_QEMU}-static qemu-${NUMECHO_CROSS_QEMU}
             DOC "qemu-user for the target, to run the tests")
if(NOT NUMECHO_QEMU)
  message(FATAL_ERROR "Neither qemu-${NUMECHO_CROSS_QEMU}-static nor qemu-${NUMECHO_CROSS_QEMU} found: "
                      ".ci/install-deps.sh cross installs it (qemu-user-static, or qemu-user where the "
                      "suite has no qemu-user-static), or set NUMECHO_QEMU")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMECHO_QEMU} -L /usr/${NUMECHO_CROSS_TRIPLE})
