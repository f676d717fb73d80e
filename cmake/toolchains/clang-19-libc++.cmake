# clang++-19 with libc++ as the standard library, on this machine:
#   cmake -S . -B build-libc++ --toolchain cmake/toolchains/clang-19-libc++.cmake -DNUMECHO_GTEST_SOURCE=/usr/src/googletest
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-stdlib=libc++")
