#pragma once

// Preconditions as code: NUMECHO_ASSERT(condition) states what a function
// needs of its caller, and checks it where NUMECHO_CONTRACTS is 1: builds
// without NDEBUG (Debug), and the sanitizer and fuzzer builds, whose build
// files define NUMECHO_CONTRACTS. Elsewhere (Release) the condition is not
// evaluated and costs nothing, but still compiles, so it cannot rot.

#if !defined(NUMECHO_CONTRACTS)
#if defined(NDEBUG)
#define NUMECHO_CONTRACTS 0
#else
#define NUMECHO_CONTRACTS 1
#endif
#endif

#if NUMECHO_CONTRACTS
#include <cstdio>
#include <cstdlib>

namespace numecho::detail {

// Reports the broken precondition and stops: the caller has a fault, and
// going on would give wrong output or touch memory it does not own.
[[noreturn]] inline void contract_broken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: precondition broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace numecho::detail

#define NUMECHO_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::numecho::detail::contract_broken(#condition, __FILE__, __LINE__))
#else
#define NUMECHO_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
