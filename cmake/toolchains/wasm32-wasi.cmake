# WebAssembly with WASI: clang with Debian's wasi-libc and that LLVM's
# libc++ for wasm32, linked by its lld, run under node by tests/wasi-run.mjs:
#   cmake --workflow --preset wasi   (configure, build and test: CMakePresets.json)
# The LLVM version is NUMECHO_LLVM_VERSION, by default the newest with
# clang++, wasm-ld and the wasm32 libc++ and builtins installed
# (llvm-version.cmake); tried with 19 on Debian 12 and 13, and 22 on testing.
# The program, build-wasi/numecho, is a WebAssembly module; run it in the
# folder of its numbers.txt with:
#   node --no-warnings --experimental-wasi-unstable-preview1 tests/wasi-run.mjs build-wasi/numecho
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(NUMECHO_LLVM_NEEDS bin/wasm-ld lib/wasm32-wasi/libc++.a lib/clang/@N@/lib/wasi/libclang_rt.builtins-wasm32.a)
include(${CMAKE_CURRENT_LIST_DIR}/llvm-version.cmake)
# The target is wasm32-wasip1 where this clang finds its runtime for that
# name and wasi-libc has its libraries under it (Debian 13 and testing link
# the folders of both names), else wasm32-wasi, which clang 22 deprecates:
# Debian 12's wasi-libc knows no other, and clang 19 looks for the runtime
# of wasm32-wasip1 where Debian's package does not put it.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} --target=wasm32-wasip1 -print-libgcc-file-name
                OUTPUT_VARIABLE numecho_wasip1_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(numecho_wasip1_runtime AND EXISTS "${numecho_wasip1_runtime}" AND EXISTS /usr/lib/wasm32-wasip1/libc.a)
  set(NUMECHO_WASI_TRIPLE wasm32-wasip1)
else()
  set(NUMECHO_WASI_TRIPLE wasm32-wasi)
endif()
set(CMAKE_C_COMPILER_TARGET ${NUMECHO_WASI_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${NUMECHO_WASI_TRIPLE})
# WASI has no threads and, in this libc++, no exceptions. It has no signals
# either: GoogleTest from 1.16 (Debian 13) includes <csignal>, which
# wasi-libc allows only with its emulation; numecho itself raises none.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -D_WASI_EMULATED_SIGNAL")
# The stack goes first in memory, below the data, so that a stack that
# outgrows its room traps rather than writes over static storage. A main
# that takes arguments, as GoogleTest's gtest_main has, comes from an
# archive only when something asks for it: the wasi-libc of Debian 13
# refers to it weakly, which takes nothing from an archive, and the test
# program then traps at once.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--stack-first -Wl,--undefined=__main_argc_argv -lwasi-emulated-signal")
# Tried compilations are linked too, which needs a whole program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
# node 18, Debian's, needs the flag for WASI; later ones take it and ignore it.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings --experimental-wasi-unstable-preview1
    ${CMAKE_CURRENT_LIST_DIR}/../../tests/wasi-run.mjs)
set(CMAKE_FIND_ROOT_PATH /usr/lib/${NUMECHO_WASI_TRIPLE} /usr/include/${NUMECHO_WASI_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
