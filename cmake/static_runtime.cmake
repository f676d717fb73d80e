# Release builds carry the C++ runtime inside the program: loading and
# relocating a shared C++ library costs more than a small file's whole echo,
# and a program linked against a newer shared one than the system has would
# not start at all. Distributions that want the shared runtime turn this off.
include(CheckCXXSourceCompiles)

option(NUMECHO_STATIC_RUNTIME "Link the C++ runtime statically into Release builds" ON)

set(numecho_static_runtime_flags -static-libstdc++ -static-libgcc)
if(NUMECHO_STATIC_RUNTIME AND NOT NUMECHO_SANITIZE AND NOT NUMECHO_FUZZ)
  # Not every linker takes these (Apple's does not): try them first.
  set(CMAKE_REQUIRED_LINK_OPTIONS ${numecho_static_runtime_flags})
  check_cxx_source_compiles([[
    #include <string>
    int main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }
  ]] numecho_has_static_runtime FAIL_REGEX "argument unused")
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

# Linked whole, the static runtime brings every function of each of its
# object files that the program needs one function from, and what those
# call. --gc-sections keeps only the sections that something kept calls or
# reads; the test no_time_zone_database holds the program to it.
#
# libstdc++ from GCC 14 on holds a copy of the string code in the object file
# of the time-zone database (tzdb.o). The number conversions' error path
# (floating_from_chars.o, memory_resource.o, system_error.o) needs string
# code, and ld, going on through the archive from system_error.o, finds that
# copy before string-inst.o, and links tzdb.o. Its static initializer, which
# the link always keeps, then stays too, with what it calls. On x86-64 that
# is little; on POWER the initializer reaches its data through tzdb.o's
# table of contents, one section that holds the address of the database's
# text, its parser's stream and their vtables, and --gc-sections keeps a
# section whole, so with it all of those (doc/benchmarks.md, The size of the
# program).
# Asking for a member of std::string that only string-inst.o defines, the
# deprecated reserve(), before the archive is searched takes the string code
# from there: tzdb.o is then not linked. With Debian 13's g++ 14 that also
# makes the other 64-bit programs smaller and the 32-bit ones a little
# larger; the Windows one grew, so there it is not asked for (the sizes are
# in doc/benchmarks.md, The size of the program).
set(numecho_gc_sections_flags LINKER:--gc-sections)
if((numecho_has_static_runtime OR NUMECHO_FULLY_STATIC) AND NOT WIN32)
  check_cxx_source_compiles([[
    #include <string>
    #if !defined(_GLIBCXX_RELEASE) || _GLIBCXX_RELEASE < 11
    #error "not libstdc++ 11 or newer, the first with std::string::reserve() out of line"
    #endif
    int main() { return 0; }
  ]] numecho_runtime_is_libstdcxx)
  if(numecho_runtime_is_libstdcxx)
    list(APPEND numecho_gc_sections_flags LINKER:-u,_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7reserveEv)
  endif()
endif()
if(numecho_has_static_runtime)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${numecho_static_runtime_flags} ${numecho_gc_sections_flags})
  check_cxx_source_compiles([[
    #include <string>
    int main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }
  ]] numecho_has_gc_sections)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()

# The runtime's number conversions ask the maths library for the rounding mode
# (fegetround, fesetround). Where a static maths library exists, those two
# come from it, and --as-needed then drops the shared one, which would
# otherwise be loaded at every start for them alone. Anything else the runtime
# wants from it still comes from the shared library.
set(numecho_static_libm_flags LINKER:--as-needed LINKER:-u,fegetround,-u,fesetround)
if(numecho_has_static_runtime)
  find_library(NUMECHO_STATIC_LIBM NAMES libm.a DOC "Static maths library for the rounding-mode calls")
  if(NUMECHO_STATIC_LIBM)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${numecho_static_runtime_flags} ${numecho_static_libm_flags})
    set(CMAKE_REQUIRED_LIBRARIES ${NUMECHO_STATIC_LIBM})
    check_cxx_source_compiles([[
      #include <charconv>
      int main(int argc, char**) { char b[32]; return *std::to_chars(b, b + 32, argc * 0.5).ptr; }
    ]] numecho_has_static_libm)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
  endif()
endif()


# The release archives carry a program that needs nothing on the machine that
# runs it, not even the dynamic loader: NUMECHO_FULLY_STATIC links the C
# library into Release builds too. numecho asks the C library for no name
# service, no locale and no loading of shared code, the calls for which a
# static C library needs shared pieces at run time; the linker warns of those
# calls, and every warning fails this link. The program is a static PIE where
# the C library has the start code for one, with its relocations packed, and
# else a static executable. Only what the program calls is kept: of the C and
# C++ runtimes' code and data that a start touches, that is a third fewer
# pages.
option(NUMECHO_FULLY_STATIC "Link Release builds wholly statically, the C library too" OFF)
if(NUMECHO_FULLY_STATIC)
  # The warnings that fail the link are those given after the option.
  set(numecho_fully_static_flags LINKER:--fatal-warnings ${numecho_gc_sections_flags})
  if(NOT WIN32)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    set(CMAKE_REQUIRED_FLAGS -fPIE)
    check_cxx_source_compiles([[
      #include <charconv>
      int main(int argc, char**) { char b[32]; return *std::to_chars(b, b + 32, argc * 0.5).ptr; }
    ]] numecho_has_static_pie)
  endif()
  if(numecho_has_static_pie)
    set(CMAKE_REQUIRED_LINK_OPTIONS LINKER:--fatal-warnings -static-pie LINKER:-z,pack-relative-relocs)
    check_cxx_source_compiles([[
      int main() { return 0; }
    ]] numecho_has_packed_relocs)
    list(APPEND numecho_fully_static_flags -static-pie)
    if(numecho_has_packed_relocs)
      list(APPEND numecho_fully_static_flags LINKER:-z,pack-relative-relocs)
    endif()
  else()
    list(APPEND numecho_fully_static_flags -static)
  endif()
  # The warning is what tells that the C library fits: a name-service call
  # must fail this link, or the linker would not tell either.
  if(NOT WIN32)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${numecho_fully_static_flags})
    check_cxx_source_compiles([[
      #include <pwd.h>
      int main() { return getpwnam("root") != nullptr; }
    ]] numecho_static_link_ignores_name_service)
    if(numecho_static_link_ignores_name_service)
      message(FATAL_ERROR "A static link of a name-service call gives no warning here, so nothing would "
                          "tell that the C library fits a static numecho: set NUMECHO_FULLY_STATIC=OFF.")
    endif()
  endif()
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_FLAGS)
endif()

# Links target with the C++ runtime inside it, in Release builds, where the
# option is on and the toolchain accepts it.
function(numecho_link_runtime_statically target)
  if(NUMECHO_FULLY_STATIC)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_fully_static_flags}>")
    # -static-pie makes the program position-independent itself: the -pie
    # that the property would add after it would ask for the dynamic loader.
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
    if(numecho_has_static_pie)
      target_compile_options(${target} PRIVATE -fPIE)
    endif()
    return()
  endif()
  if(numecho_has_static_runtime)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_static_runtime_flags}>")
  endif()
  if(numecho_has_gc_sections)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_gc_sections_flags}>")
  endif()
  if(numecho_has_static_libm)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_static_libm_flags}>")
    target_link_libraries(${target} PRIVATE "$<$<CONFIG:Release>:${NUMECHO_STATIC_LIBM}>")
  endif()
endfunction()
