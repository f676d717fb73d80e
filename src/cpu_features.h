#pragma once

// What the processor offers beyond plain 64-bit arithmetic: SSE2, known when
// compiling, and AVX2, asked of the processor when the program runs.

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define NUMECHO_HAVE_SSE2 1
#endif
// AVX2, where the processor has it, chosen when the program runs: GCC and
// Clang compile single functions for it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define NUMECHO_HAVE_AVX2 1
#endif

namespace numecho {

#if defined(NUMECHO_HAVE_AVX2)
// Whether the processor, and the operating system, let AVX2 run. Asked once,
// and only when wanted: under a virtual machine each question to the
// processor traps to the host, so that asking at start-up, as the compiler's
// own check does, would cost every run on a small file.
inline bool have_avx2() {
    static const bool avx2 = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
        // The operating system keeps the vector registers whole (XCR0 bits 1 and 2).
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        if ((low & 6) != 6) return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
    }();
    return avx2;
}
#endif

}  // namespace numecho
