#pragma once

// The classes of 32 characters at once, as bit masks: what the scanner needs
// to take a short number apart with no branch per character.
//
// Two ways give the same masks: SSE2, which every x86-64 processor has, and
// plain 64-bit arithmetic on eight characters at a time for every other
// processor. Both are in this header so that the tests can hold each to the
// same reference.

#include <cstdint>

#include "digit_runs.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define NUMECHO_HAVE_SSE2 1
#endif

namespace numecho {

// One bit per character, the lowest for the first.
struct character_classes {
    std::uint32_t digit;          // '0' to '9'
    std::uint32_t nonzero;        // '1' to '9'
    std::uint32_t point;          // '.'
    std::uint32_t exponent_mark;  // 'e' or 'E'
    std::uint32_t sign;           // '+' or '-'
};

// The classes of the 32 characters at p, eight at a time.
inline character_classes classify_by_words(const char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // The high bits of the eight bytes of m, as eight bits: each lands in its
    // own place in the top byte, with no carries.
    auto gather = [](std::uint64_t m) {
        return static_cast<std::uint32_t>(((m & highs) >> 7) * 0x0102040810204080 >> 56);
    };
    character_classes c{};
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t v = load8(p + 8 * k);
        // With the high bit cleared, adding 0x80 - c to a byte sets its high
        // bit exactly when the byte is at least c, and never carries into the
        // next. Bytes with the high bit set are in no class.
        const std::uint64_t low = v & ~highs;
        const std::uint64_t ascii = ~v & highs;
        auto at_least = [low](unsigned ch) { return low + (0x80 - ch) * ones; };
        auto equal = [ascii](std::uint64_t bits, unsigned ch) { return ~((bits ^ ch * ones) + 0x7F * ones) & ascii; };
        const std::uint64_t past_nine = ~at_least('9' + 1);
        const int shift = 8 * k;
        c.digit |= gather(at_least('0') & past_nine & ascii) << shift;
        c.nonzero |= gather(at_least('1') & past_nine & ascii) << shift;
        c.point |= gather(equal(low, '.')) << shift;
        c.exponent_mark |= gather(equal(low | 0x20 * ones, 'e')) << shift;
        c.sign |= gather(equal(low, '+') | equal(low, '-')) << shift;
    }
    return c;
}

#if defined(NUMECHO_HAVE_SSE2)
// The classes of the 32 characters at p, sixteen at a time.
inline character_classes classify_by_vectors(const char* p) {
    character_classes c{};
    for (int k = 0; k < 2; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // Unsigned comparisons, by way of the unsigned minimum.
        auto at_most = [](__m128i x, char ch) {
            const __m128i limit = _mm_set1_epi8(ch);
            return _mm_cmpeq_epi8(_mm_min_epu8(x, limit), x);
        };
        auto bits = [](__m128i m) { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)); };
        auto equal = [v](char ch) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(ch)); };
        const __m128i value = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        const std::uint32_t digit = bits(at_most(value, 9));
        const int shift = 16 * k;
        c.digit |= digit << shift;
        c.nonzero |= (digit & ~bits(equal('0'))) << shift;
        c.point |= bits(equal('.')) << shift;
        c.exponent_mark |= bits(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'))) << shift;
        c.sign |= bits(_mm_or_si128(equal('+'), equal('-'))) << shift;
    }
    return c;
}
#endif

// The classes of the 32 characters at p, by the fastest way at hand.
inline character_classes classify(const char* p) {
#if defined(NUMECHO_HAVE_SSE2)
    return classify_by_vectors(p);
#else
    return classify_by_words(p);
#endif
}

}  // namespace numecho
