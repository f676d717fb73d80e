# clang++ with libc++ as the standard library, on this machine:
#   cmake --workflow --preset libc++   (configure, build and test: CMakePresets.json)
# The LLVM version is NUMECHO_LLVM_VERSION, by default the newest whose
# clang++, libc++ headers and shared libc++ are installed
# (llvm-version.cmake); tried with 19 on Debian 12 and 13, and 22 on testing.
set(NUMECHO_LLVM_NEEDS include/c++/v1/charconv lib/libc++.so.1.0)
include(${CMAKE_CURRENT_LIST_DIR}/llvm-version.cmake)
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-stdlib=libc++")
