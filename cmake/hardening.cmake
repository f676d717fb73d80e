# Release builds with GCC or Clang are hardened the way distributions build
# their packages: position-independent executables, a stack protector,
# checked libc calls, and relocations made read-only at start-up. Each flag is
# tried first, so a toolchain that lacks one builds without it.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

check_pie_supported(OUTPUT_VARIABLE numecho_pie_output LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT NUMECHO_SANITIZE AND NOT NUMECHO_FUZZ)
  set(numecho_release "$<CONFIG:Release>")

  check_cxx_compiler_flag(-fstack-protector-strong numecho_has_stack_protector)
  if(numecho_has_stack_protector)
    add_compile_options("$<${numecho_release}:-fstack-protector-strong>")
    add_link_options("$<${numecho_release}:-fstack-protector-strong>")
  endif()

  # Level 3 checks buffers whose size is known only at run time; it needs the
  # compiler's dynamic object size. The C library falls back to level 2 where
  # it has no level 3.
  set(CMAKE_REQUIRED_FLAGS "-O2 -D_FORTIFY_SOURCE=2")
  check_cxx_source_compiles([[
    #include <cstring>
    int main(int argc, char** argv) { char b[8]; std::strcpy(b, argc > 1 ? argv[1] : ""); return b[0]; }
  ]] numecho_has_fortify)
  check_cxx_source_compiles([[
    #if !defined(__has_builtin)
    #error no __has_builtin
    #elif !__has_builtin(__builtin_dynamic_object_size)
    #error no dynamic object size
    #endif
    int main() { return 0; }
  ]] numecho_has_dynamic_object_size)
  unset(CMAKE_REQUIRED_FLAGS)
  if(numecho_has_fortify)
    if(numecho_has_dynamic_object_size)
      set(numecho_fortify_level 3)
    else()
      set(numecho_fortify_level 2)
    endif()
    # A toolchain may define its own level already: replace it.
    add_compile_options("$<${numecho_release}:-U_FORTIFY_SOURCE>"
                        "$<${numecho_release}:-D_FORTIFY_SOURCE=${numecho_fortify_level}>")
  endif()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" numecho_has_relro_now)
  if(numecho_has_relro_now)
    add_link_options("$<${numecho_release}:LINKER:-z,relro,-z,now>")
  endif()
endif()
