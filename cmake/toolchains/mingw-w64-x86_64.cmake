# Windows x86-64 with MinGW-w64 (the posix thread model), a program that
# needs no DLL beside it, and Wine to run the tests:
#   cmake --workflow --preset mingw   (configure, build and test: CMakePresets.json)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Wine's loader runs the tests, through tests/wine-run.sh, which keeps one
# Wine server up for them: Debian 12 and 13 install the loader as
# /usr/lib/wine/wine64 (package wine64); NUMECHO_WINE names another.
# A build without Wine goes on, its tests left unrun. Run as a script
# (`cmake -P`, as cmake/presets.py asks whether this machine can build and
# test the preset), a missing compiler or Wine stops it, as the Linux cross
# toolchains stop: testing has the compiler but no Wine.
find_program(NUMECHO_WINE NAMES wine64 wine HINTS /usr/lib/wine DOC "Wine's loader, to run the tests")
if(CMAKE_SCRIPT_MODE_FILE)
  find_program(numecho_mingw_cxx ${CMAKE_CXX_COMPILER})
  if(NOT numecho_mingw_cxx)
    message(FATAL_ERROR "No ${CMAKE_CXX_COMPILER} found: .ci/install-deps.sh windows installs it where the "
                        "suite has its package, g++-mingw-w64-x86-64-posix")
  endif()
  if(NOT NUMECHO_WINE)
    message(FATAL_ERROR "No Wine found, to run the tests: .ci/install-deps.sh windows installs it where "
                        "the suite has its package (Debian 12 and 13: wine64)")
  endif()
endif()
if(NUMECHO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../tests/wine-run.sh ${NUMECHO_WINE})
else()
  message(WARNING "No Wine found (Debian 12 and 13: apt-get install wine64): the tests cannot run")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
