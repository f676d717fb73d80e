#pragma once

// Characters a word at a time: loads and stores in a fixed byte order, masks
// of the low bytes, the value of a short run of digits, and a choice made with
// no branch. The scanner, the fast route and the writer use these so that a
// number costs a few instructions and no branch per character.
//
// Working on the bytes of a word at once, with masks that keep carries and
// borrows from crossing between them, is SIMD within a register (SWAR): see
// H. S. Warren, Hacker's Delight, 2nd ed., Addison-Wesley 2012, chapters 2
// and 6, and D. E. Knuth, The Art of Computer Programming, vol. 4A, section
// 7.1.3, on broadword computing.

#include <bit>
#include <cstdint>
#include <cstring>

#include "contract.h"

namespace numecho {

// v with its bytes in the opposite order: one instruction where the compiler
// offers it as a built-in, which it does not always find in the shifts.
constexpr std::uint64_t byte_swap(std::uint64_t v) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(v);
#else
    v = (v & 0x00FF00FF00FF00FF) << 8 | (v >> 8 & 0x00FF00FF00FF00FF);
    v = (v & 0x0000FFFF0000FFFF) << 16 | (v >> 16 & 0x0000FFFF0000FFFF);
    return v << 32 | v >> 32;
#endif
}
static_assert(byte_swap(0x0102030405060708) == 0x0807060504030201);

// a when c holds, else b, chosen by masks. Compilers make a branch of some
// ?: choices, and a branch on the shape of each number goes either way at
// random when shapes are mixed.
template <typename T>
constexpr T choose(bool c, T a, T b) {
    const T mask = static_cast<T>(-static_cast<T>(c));
    return static_cast<T>((a & mask) | (b & ~mask));
}

// The eight characters at p as an integer whose lowest byte is p[0].
inline std::uint64_t load8(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = byte_swap(v);
    return v;
}

// Stores v as eight characters at p, its lowest byte at p[0]: load8 undone.
inline void store8(char* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = byte_swap(v);
#if defined(__GNUC__) || defined(__clang__)
    // Under _FORTIFY_SOURCE, memcpy to a place whose room the compiler cannot
    // work out becomes a call that checks it, on the path of every number.
    // The callers give each store its room (the room constants say how much,
    // and the sanitizer run checks them), so the plain built-in store.
    __builtin_memcpy(p, &v, sizeof v);
#else
    std::memcpy(p, &v, sizeof v);
#endif
}

// 32 bytes of ones, then 32 of zeros: read from 32 - n, the first n bytes of
// a word of eight or sixteen are ones and the rest zeros, for n from -16 to 32.
alignas(64) inline constexpr char ones_then_zeros[64] = {
    '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
    '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
    '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};

// The mask of the lowest n bytes of a word, for n from -16 to 32: no byte
// below 1, every byte from 8 on.
inline std::uint64_t low_bytes(int n) {
    NUMECHO_ASSERT(n >= -16 && n <= 32);
    return load8(ones_then_zeros + 32 - n);
}

// The value of the first n (1 to 4) characters in v, which are digits: SWAR
// digit parsing, pairs of digits combined with one multiply and then the
// pairs with another (D. Lemire, Number Parsing at a Gigabyte per Second,
// Software: Practice and Experience 51(8), 2021, section 7).
inline std::uint32_t digits_value(std::uint64_t v, int n) {
    NUMECHO_ASSERT(n >= 1 && n <= 4);
    // A borrow only reaches the bytes after the digits, and the shift drops
    // those bytes; zeros come in before the digits, the last digit on top.
    std::uint32_t x = (static_cast<std::uint32_t>(v) - 0x30303030) << 8 * (4 - n);
    x = (x * 10 + (x >> 8)) & 0x00FF00FF;  // two pairs of digits, the first in byte 0
    // 100 times the first pair plus the second lands in the top half, and the
    // rest of the product falls off the top or stays below.
    return x * (1 + (100 << 16)) >> 16;
}

}  // namespace numecho
