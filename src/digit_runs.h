#pragma once

// Eight characters at a time: how many leading characters are decimal digits,
// and their value. The scanner uses these for numbers that lie wholly inside
// its buffer, so that a run of digits costs a few instructions and no branch
// per character.

#include <bit>
#include <cstdint>
#include <cstring>

namespace numecho {

// v with its bytes in the opposite order; compilers make one instruction of it.
constexpr std::uint64_t byte_swap(std::uint64_t v) {
    v = (v & 0x00FF00FF00FF00FF) << 8 | (v >> 8 & 0x00FF00FF00FF00FF);
    v = (v & 0x0000FFFF0000FFFF) << 16 | (v >> 16 & 0x0000FFFF0000FFFF);
    return v << 32 | v >> 32;
}
static_assert(byte_swap(0x0102030405060708) == 0x0807060504030201);

// The eight characters at p as an integer whose lowest byte is p[0].
inline std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = byte_swap(v);
    return v;
}

// Stores v as eight characters at p, its lowest byte at p[0]: load8 undone.
inline void store8(char* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::big) v = byte_swap(v);
    std::memcpy(p, &v, sizeof v);
}

// How many of the eight characters in v, from the lowest byte up, are digits
// before the first one that is not: 0 to 8.
inline int leading_digits(std::uint64_t v) {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t threes = 0x3030303030303030;
    // A byte is a digit when its high half is 3 and adding 6 keeps it so. A
    // carry out of a byte that is not a digit only reaches bytes after it.
    const std::uint64_t not_digit = ((v & high) ^ threes) | (((v + 0x0606060606060606) & high) ^ threes);
    return not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
}

// The value of the first n (1 to 8) characters in v, which are digits.
inline std::uint32_t digits_value(std::uint64_t v, int n) {
    v -= 0x3030303030303030;  // a borrow only reaches the bytes after the digits
    v <<= 8 * (8 - n);        // drop those bytes; zeros come in before the digits
    v = v * 10 + (v >> 8);    // pairs of digits
    v = (((v & 0x000000FF000000FF) * (100 + (UINT64_C(1000000) << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (UINT64_C(10000) << 32)))) >>
        32;
    return static_cast<std::uint32_t>(v);
}

}  // namespace numecho
