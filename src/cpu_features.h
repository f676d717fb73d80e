#pragma once

// What the processor offers beyond plain 64-bit arithmetic, as known when
// compiling: SSE2, which every x86-64 processor has. The code that uses it
// keeps a way by 64-bit words beside it for every other processor.

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define NUMECHO_HAVE_SSE2 1
#endif
