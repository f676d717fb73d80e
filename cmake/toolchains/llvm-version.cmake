# Shared by the toolchain files that need one LLVM version's clang and
# libraries (libc++, wasm32-wasi). NUMECHO_LLVM_VERSION, a cache variable,
# names that version; by default it is the newest N for which Debian's
# /usr/lib/llvm-N holds clang++ and every file of NUMECHO_LLVM_NEEDS (paths
# below /usr/lib/llvm-N, where @N@ stands for N), which the including file
# sets. A file that is a link into another version's folder does not count:
# Debian 13's libc++ 22 links its shared library to libc++ 19's.
if(NOT NUMECHO_LLVM_VERSION)
  file(GLOB numecho_llvm_folders LIST_DIRECTORIES true /usr/lib/llvm-*)
  set(numecho_llvm_found "")
  foreach(folder IN LISTS numecho_llvm_folders)
    if(NOT folder MATCHES "/llvm-([0-9]+)$")
      continue()
    endif()
    set(n ${CMAKE_MATCH_1})
    set(complete TRUE)
    foreach(need IN ITEMS bin/clang++ ${NUMECHO_LLVM_NEEDS})
      string(REPLACE "@N@" "${n}" need "${need}")
      if(NOT EXISTS "${folder}/${need}")
        set(complete FALSE)
        continue()
      endif()
      file(REAL_PATH "${folder}/${need}" real)
      if(real MATCHES "/llvm-[0-9]+/" AND NOT real MATCHES "/llvm-${n}/")
        set(complete FALSE)
      endif()
    endforeach()
    if(complete AND (numecho_llvm_found STREQUAL "" OR n GREATER numecho_llvm_found))
      set(numecho_llvm_found ${n})
    endif()
  endforeach()
  if(numecho_llvm_found STREQUAL "")
    string(REPLACE ";" ", " numecho_llvm_needs "bin/clang++;${NUMECHO_LLVM_NEEDS}")
    message(FATAL_ERROR "No /usr/lib/llvm-N holds ${numecho_llvm_needs}: .ci/install-deps.sh installs "
                        "them, or set NUMECHO_LLVM_VERSION")
  endif()
  set(NUMECHO_LLVM_VERSION ${numecho_llvm_found} CACHE STRING "The LLVM version of clang and its libraries")
endif()
# The projects of CMake's tried compilations get the same version.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NUMECHO_LLVM_VERSION)
set(CMAKE_C_COMPILER clang-${NUMECHO_LLVM_VERSION})
set(CMAKE_CXX_COMPILER clang++-${NUMECHO_LLVM_VERSION})
