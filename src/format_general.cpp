#include "format_general.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#include "digit_runs.h"

namespace numecho {
namespace {

// The digits of an exponent's magnitude, 0 to 999, as characters (the first
// in the lowest byte): at least two of them. Their count is in the top byte.
constexpr auto exponent_digits = [] {
    std::array<std::uint32_t, 1000> table{};
    for (unsigned m = 0; m < 1000; ++m) {
        const std::uint32_t two = ('0' + m / 10 % 10) | ('0' + m % 10) << 8;
        table[m] = m < 100 ? two | 2u << 24 : ('0' + m / 100) | two << 8 | 3u << 24;
    }
    return table;
}();

}  // namespace

std::size_t format_general(double value, char* out) {
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    return static_cast<std::size_t>(
        std::to_chars(out, out + general_room, value, std::chars_format::general, 6).ptr - out);
}

std::size_t format_six_digits(bool negative, std::uint64_t text, int exponent, char* out) {
    // How many digits stay once trailing zeros are dropped, 1 to 6: the
    // position of the last byte whose digit is not zero.
    const std::uint64_t values = text - 0x0000303030303030;
    const int kept = std::bit_width((values + 0x00007F7F7F7F7F7F) & 0x0000808080808080) / 8;

    // The notation is chosen by arithmetic, not by branches, which would go
    // each way at random on mixed numbers: every part is written, and the
    // length counts only what belongs.
    const bool plain = static_cast<unsigned>(exponent + 4) < 10;     // -4 to 5
    const bool below_one = static_cast<unsigned>(exponent + 4) < 4;  // -4 to -1
    char* p = out;
    *p = '-';
    p += negative;
    // Below one, "0." and the zeros before the first digit, then the digits.
    store8(p, 0x3030303030302E30);  // "0.000000"
    const int zeros = below_one ? 1 - exponent : 0;
    // Otherwise the integer digits, then a full stop and the rest, if any rest.
    const bool integers = static_cast<unsigned>(exponent) < 6;  // 0 to 5
    const int integer = 1 + (exponent & -static_cast<int>(integers));  // masks, as compilers branch on ?:
    const std::uint64_t low = ~UINT64_C(0) >> (64 - 8 * integer);
    const std::uint64_t pointed = (text & low) | std::uint64_t{'.'} << 8 * integer | (text & ~low) << 8;
    store8(p + zeros, below_one ? text : pointed);
    const int length = below_one ? zeros + kept : kept > integer ? kept + 1 : integer;

    // Outside plain notation, the exponent: "e", its sign, two or three digits.
    const std::uint32_t digits = exponent_digits[static_cast<unsigned>(exponent < 0 ? -exponent : exponent)];
    const std::uint64_t sign = exponent < 0 ? '-' : '+';
    store8(p + length, 'e' | sign << 8 | std::uint64_t{digits & 0xFFFFFF} << 16);
    const int suffix = static_cast<int>(2 + (digits >> 24)) & -static_cast<int>(!plain);
    return static_cast<std::size_t>(negative + length + suffix);
}

}  // namespace numecho
