# WebAssembly with WASI: clang-19 with Debian's wasi-libc and libc++-19 for
# wasm32, linked by lld-19, run under node by wasi-run.mjs next to this file:
#   cmake --workflow --preset wasi   (configure, build and test: CMakePresets.json)
# The program, build-wasi/numecho, is a WebAssembly module; run it in the
# folder of its numbers.txt with:
#   node --no-warnings --experimental-wasi-unstable-preview1 cmake/toolchains/wasi-run.mjs build-wasi/numecho
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# WASI has no threads and, in this libc++, no exceptions.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# The stack goes first in memory, below the data, so that a stack that
# outgrows its room traps rather than writes over static storage.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--stack-first")
# Tried compilations are linked too, which needs a whole program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE EXECUTABLE)
# node 18, Debian's, needs the flag for WASI; later ones take it and ignore it.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings --experimental-wasi-unstable-preview1
    ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
