#pragma once

// The significant digits of a short number, copied with the full stop taken
// out, a word at a time and with no branch on where the stop stands: the one
// step of the scanner's token scan that vector registers do better than
// 64-bit words. Both ways are here, so that the tests can hold them to the
// same result.

#include <cstdint>

#include "contract.h"
#include "cpu_features.h"
#include "decimal.h"
#include "word_ops.h"

namespace numecho {

// The longest text the gathering is asked to take: the digits of the
// scanner's longest token.
constexpr int gather_window = 24;

// Copies the digits that start at digits to out, the full stop that stands
// cut characters in left out (cut at gather_window or more when there is
// none among them), and '0' after the first count of them up to the decimal's zero fill.
// Reads digits[0] to digits[gather_window], and writes gather_window
// characters at out, which may hold anything after them.
inline void gather_digits_by_words(const char* digits, int cut, int count, char* out) {
    NUMECHO_ASSERT(cut >= 0 && cut <= gather_window && count >= 0 && count <= gather_window);
    for (int at = 0; at < gather_window; at += 8) {
        const std::uint64_t before = low_bytes(cut - at);
        const std::uint64_t text = (load8(digits + at) & before) | (load8(digits + at + 1) & ~before);
        const std::uint64_t kept = at < decimal::zero_fill ? low_bytes(count - at) : ~std::uint64_t{0};
        store8(out + at, (text & kept) | (UINT64_C(0x3030303030303030) & ~kept));
    }
}

#if defined(NUMECHO_HAVE_SSE2)
// gather_digits_by_words, sixteen characters at a time, with masks of their
// first bytes from the same table as low_bytes. Reads up to digits[32] and
// writes 32 characters at out.
inline void gather_digits_by_vectors(const char* digits, int cut, int count, char* out) {
    NUMECHO_ASSERT(cut >= 0 && cut <= gather_window && count >= 0 && count <= gather_window);
    auto load16 = [](const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    auto first = [](int n) { return ones_then_zeros + 32 - n; };  // the first n bytes, n from -16 to 32
    auto select = [](__m128i mask, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    };
    const char* before_cut = first(cut);
    const __m128i low = select(load16(before_cut), load16(digits), load16(digits + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), select(load16(first(count)), low, _mm_set1_epi8('0')));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                     select(load16(before_cut + 16), load16(digits + 16), load16(digits + 17)));
}
#endif

// The way this processor does best.
inline void gather_digits(const char* digits, int cut, int count, char* out) {
#if defined(NUMECHO_HAVE_SSE2)
    gather_digits_by_vectors(digits, cut, count, out);
#else
    gather_digits_by_words(digits, cut, count, out);
#endif
}

}  // namespace numecho
