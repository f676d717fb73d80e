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

# Links target with the C++ runtime inside it, in Release builds, where the
# option is on and the toolchain accepts it.
function(numecho_link_runtime_statically target)
  if(numecho_has_static_runtime)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_static_runtime_flags}>")
  endif()
  if(numecho_has_static_libm)
    target_link_options(${target} PRIVATE "$<$<CONFIG:Release>:${numecho_static_libm_flags}>")
    target_link_libraries(${target} PRIVATE "$<$<CONFIG:Release>:${NUMECHO_STATIC_LIBM}>")
  endif()
endfunction()
