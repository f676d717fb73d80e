# numecho's own targets are hardened the way distributions build their
# packages, in every build type: position-independent executables, a stack
# protector, checked libc calls, and relocations made read-only at start-up.
# The checked calls need the optimizer, so Debug builds go without them.
# numecho_own_target gives a target these through numecho_hardening; the
# libraries built here from their source keep their own flags. Each flag is
# tried first, so a toolchain that lacks one builds without it.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

add_library(numecho_hardening INTERFACE)

# A WebAssembly module has no addresses to randomize: its linker only warns
# that it ignores -pie.
set(numecho_pie OFF)
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^wasm")
  check_pie_supported(OUTPUT_VARIABLE numecho_pie_output LANGUAGES CXX)
  set(numecho_pie ON)
endif()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT NUMECHO_SANITIZE AND NOT NUMECHO_FUZZ)
  # The build types that optimize, as _FORTIFY_SOURCE needs: with -O0 the C
  # library only warns that it checks nothing.
  set(numecho_optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

  # The stack protector guards functions with a local array: the check
  # compiles and links one, so that a toolchain that takes the flag but has
  # no runtime for it (WebAssembly's has no __stack_chk_guard) fails here.
  # A compiler that only warns that its target has none (g++ for hppa and
  # alpha) fails it too: with warnings as errors, every file would fail.
  set(CMAKE_REQUIRED_FLAGS "-O2 -fstack-protector-strong")
  set(CMAKE_REQUIRED_LINK_OPTIONS -fstack-protector-strong)
  check_cxx_source_compiles([[
    #include <cstring>
    int main(int argc, char** argv) { char b[64]; std::strcpy(b, argc > 1 ? argv[1] : ""); return b[0]; }
  ]] numecho_has_stack_protector FAIL_REGEX "warning")
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(numecho_has_stack_protector)
    target_compile_options(numecho_hardening INTERFACE -fstack-protector-strong)
    target_link_options(numecho_hardening INTERFACE -fstack-protector-strong)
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
    target_compile_options(numecho_hardening INTERFACE "$<${numecho_optimized}:-U_FORTIFY_SOURCE>"
                           "$<${numecho_optimized}:-D_FORTIFY_SOURCE=${numecho_fortify_level}>")
  endif()

  # A linker that does not know an option may only warn (WebAssembly's says
  # "unknown -z value"): a warning fails the check too.
  set(CMAKE_REQUIRED_LINK_OPTIONS "LINKER:-z,relro,-z,now")
  check_cxx_source_compiles("int main() { return 0; }" numecho_has_relro_now FAIL_REGEX "warning")
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(numecho_has_relro_now)
    target_link_options(numecho_hardening INTERFACE LINKER:-z,relro,-z,now)
  endif()
endif()
