# Shared by the Linux cross toolchain files: Debian's g++ for the target
# triple, and qemu-user as the emulator for what the build runs (the tests),
# with the cross toolchain's own libraries. The including file sets
# NUMECHO_CROSS_ARCH, and NUMECHO_CROSS_TRIPLE and NUMECHO_CROSS_QEMU where
# Debian's names differ from ARCH-linux-gnu and qemu-ARCH; where it needs
# them, NUMECHO_CROSS_QEMU_MINIMUM, the oldest qemu that runs the compiler's
# code, and NUMECHO_CROSS_SUITES, which Debian suites have the compiler.
#
# A machine that lacks the compiler or a qemu that runs its code stops here,
# with a message that says what to install. Run as a script,
# `cmake -P cmake/toolchains/FILE.cmake` makes the same checks alone and
# fails the same way: cmake/presets.py asks it so whether a preset can be
# built on this machine.
if(NOT NUMECHO_CROSS_TRIPLE)
  set(NUMECHO_CROSS_TRIPLE ${NUMECHO_CROSS_ARCH}-linux-gnu)
endif()
if(NOT NUMECHO_CROSS_QEMU)
  set(NUMECHO_CROSS_QEMU ${NUMECHO_CROSS_ARCH})
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${NUMECHO_CROSS_ARCH})
find_program(NUMECHO_CROSS_CXX ${NUMECHO_CROSS_TRIPLE}-g++ DOC "The cross compiler")
if(NOT NUMECHO_CROSS_CXX)
  if(NUMECHO_CROSS_SUITES)
    set(NUMECHO_CROSS_SUITES " (${NUMECHO_CROSS_SUITES})")
  endif()
  message(FATAL_ERROR "No ${NUMECHO_CROSS_TRIPLE}-g++ found: .ci/install-deps.sh cross installs it where "
                      "the suite has its package, g++-${NUMECHO_CROSS_TRIPLE}${NUMECHO_CROSS_SUITES}")
endif()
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
if(NUMECHO_CROSS_QEMU_MINIMUM)
  execute_process(COMMAND ${NUMECHO_QEMU} --version OUTPUT_VARIABLE numecho_qemu_version ERROR_QUIET)
  string(REGEX MATCH "version ([0-9]+\\.[0-9]+(\\.[0-9]+)?)" numecho_qemu_version "${numecho_qemu_version}")
  if(NOT CMAKE_MATCH_1 OR CMAKE_MATCH_1 VERSION_LESS NUMECHO_CROSS_QEMU_MINIMUM)
    message(FATAL_ERROR "${NUMECHO_QEMU} is version ${CMAKE_MATCH_1}, which cannot run the code of "
                        "${NUMECHO_CROSS_TRIPLE}-g++: it needs qemu ${NUMECHO_CROSS_QEMU_MINIMUM} or "
                        "newer, or NUMECHO_QEMU set to one")
  endif()
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMECHO_QEMU} -L /usr/${NUMECHO_CROSS_TRIPLE})
