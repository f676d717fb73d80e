#pragma once

// The classes of characters, as bit masks: what the scanner needs to take a
// short number apart with no branch per character.
//
// A class_map keeps the masks of a whole buffer, so that each character is
// classified once however many numbers look at it, and gives those of the 32
// characters from any place with a load and a shift per class. Two ways
// find the masks, with the same results: SSE2, sixteen characters at a time,
// which every x86-64 processor has, and plain 64-bit arithmetic, eight at a
// time, for every other processor. Both are in this header so that the tests
// can hold each to the same reference.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "contract.h"
#include "cpu_features.h"
#include "word_ops.h"

namespace numecho {

// One bit per character, the lowest for the first.
template <typename Mask>
struct classes_of {
    Mask digit;          // '0' to '9'
    Mask nonzero;        // '1' to '9'
    Mask point;          // '.'
    Mask exponent_mark;  // 'e' or 'E'
    Mask sign;           // '+' or '-'
    Mask space;          // space, tab, line feed, vertical tab, form feed, carriage return
};
// The classes of the 32 characters from one place: what the scanner uses.
using window_classes = classes_of<std::uint32_t>;

// The classes of the 8 characters at p, by SWAR comparisons of all eight
// bytes at once (H. S. Warren, Hacker's Delight, 2nd ed., 2012, section 6-1),
// and their high bits gathered by one multiply (D. E. Knuth, The Art of
// Computer Programming, vol. 4A, section 7.1.3).
inline classes_of<std::uint8_t> classify_by_words(const char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // The high bits of the eight bytes of m, as eight bits: each lands in its
    // own place in the top byte, with no carries.
    auto gather = [](std::uint64_t m) {
        return static_cast<std::uint8_t>(((m & highs) >> 7) * 0x0102040810204080 >> 56);
    };
    const std::uint64_t v = load8(p);
    // With the high bit cleared, adding 0x80 - c to a byte sets its high bit
    // exactly when the byte is at least c, and never carries into the next.
    // Bytes with the high bit set are in no class.
    const std::uint64_t low = v & ~highs;
    const std::uint64_t ascii = ~v & highs;
    auto at_least = [low](unsigned ch) { return low + (0x80 - ch) * ones; };
    auto equal = [ascii](std::uint64_t bits, unsigned ch) { return ~((bits ^ ch * ones) + 0x7F * ones) & ascii; };
    auto from_to = [&](unsigned first, unsigned last) { return at_least(first) & ~at_least(last + 1) & ascii; };
    return {gather(from_to('0', '9')),
            gather(from_to('1', '9')),
            gather(equal(low, '.')),
            gather(equal(low | 0x20 * ones, 'e')),
            gather(equal(low, '+') | equal(low, '-')),
            gather(from_to('\t', '\r') | equal(low, ' '))};
}

#if defined(NUMECHO_HAVE_SSE2)
// The classes of the 16 characters at p.
inline classes_of<std::uint16_t> classify_by_vectors(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto bits = [](__m128i m) { return static_cast<std::uint16_t>(_mm_movemask_epi8(m)); };
    auto equal = [](__m128i x, char ch) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(ch)); };
    // The characters from first to last: those that first taken away leaves
    // at most last - first, compared as unsigned by way of the unsigned
    // minimum.
    auto from_to = [v](char first, char last) {
        const __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(first));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(last - first))), offset);
    };
    const std::uint16_t digit = bits(from_to('0', '9'));
    // '+' and '-' are the two characters that '+' taken away leaves at 0 or 2.
    const __m128i sign = _mm_and_si128(_mm_sub_epi8(v, _mm_set1_epi8('+')), _mm_set1_epi8(~2));
    // The white space below the space is tab to carriage return.
    const std::uint16_t space = bits(_mm_or_si128(from_to('\t', '\r'), equal(v, ' ')));
    return {digit,
            static_cast<std::uint16_t>(digit & ~bits(equal(v, '0'))),
            bits(equal(v, '.')),
            bits(equal(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'e')),
            bits(equal(sign, 0)),
            space};
}
#endif

// The classes of every character of a buffer that holds up to Size
// characters of text.
template <std::size_t Size>
class class_map {
public:
    // Classifies the characters of text from 0 to n + 64, all that at() looks
    // at for a place below n, reading text up to n + 128. n is at most Size.
    void build(const char* text, std::size_t n) {
        NUMECHO_ASSERT(n <= Size);
#if defined(NUMECHO_HAVE_SSE2)
        build_by<classify_by_vectors>(text, n);
#else
        build_by<classify_by_words>(text, n);
#endif
    }

    // build() by one given way, for the tests.
    template <auto classify>
    void build_by(const char* text, std::size_t n) {
        using Mask = decltype(classify(text).digit);
        constexpr std::size_t width = 8 * sizeof(Mask);
        for (std::size_t k = 0; k < pieces(n, width); ++k) store(k, classify(text + width * k));
    }

    // The classes of the 32 characters from place q, which is below the n of
    // the last build.
    window_classes at(std::size_t q) const {
        NUMECHO_ASSERT(q < Size);
        const std::size_t byte = q / 8;
        const unsigned shift = q % 8;
        auto window = [byte, shift](const char* masks) {
            return static_cast<std::uint32_t>(load8(masks + byte) >> shift);
        };
        return {window(digit_),         window(nonzero_), window(point_),
                window(exponent_mark_), window(sign_),    window(space_)};
    }

private:
    // How many pieces of width characters build() classifies.
    static constexpr std::size_t pieces(std::size_t n, std::size_t width) { return (n / 64 + 2) * (64 / width); }

    // Stores the classes of the k-th piece of their width.
    template <typename Mask>
    void store(std::size_t k, const classes_of<Mask>& c) {
        const std::size_t at = sizeof(Mask) * k;
        put(digit_ + at, c.digit);
        put(nonzero_ + at, c.nonzero);
        put(point_ + at, c.point);
        put(exponent_mark_ + at, c.exponent_mark);
        put(sign_ + at, c.sign);
        put(space_ + at, c.space);
    }

    // Stores a mask as bytes, the first eight characters' bits in the first.
    template <typename Mask>
    static void put(char* p, Mask m) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &m, sizeof m);
        } else {
            for (std::size_t k = 0; k < sizeof(Mask); ++k) p[k] = static_cast<char>(m >> 8 * k);
        }
    }

    // The masks as bytes, eight characters to a byte, so that the masks from
    // any place are one load.
    static constexpr std::size_t bytes = (Size / 64 + 2) * 8;
    char digit_[bytes];
    char nonzero_[bytes];
    char point_[bytes];
    char exponent_mark_[bytes];
    char sign_[bytes];
    char space_[bytes];
};

}  // namespace numecho
