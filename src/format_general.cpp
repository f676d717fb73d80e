#include "format_general.h"

#include <array>
#include <bit>
#include <charconv>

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
    // The first digit is never 0, so the | 1 changes nothing but tells the
    // compiler that the width is never taken of zero.
    const int kept = std::bit_width(((values + 0x00007F7F7F7F7F7F) & 0x0000808080808080) | 1) / 8;

    // The notation is chosen by arithmetic, not by branches, which would go
    // each way at random on mixed numbers: every part is written, and the
    // length counts only what belongs.
    const bool plain = static_cast<unsigned>(exponent + 4) < 10;     // -4 to 5
    const bool below_one = static_cast<unsigned>(exponent + 4) < 4;  // -4 to -1
    char* p = out;
    *p = '-';
    p += negative;
    // The digits with a full stop after the first integer of them, and the
    // full stop only when a digit stays after it: the integer digits of plain
    // notation, the one of scientific notation. Below one, "0." and the zeros
    // before the first digit come first, and the full stop goes after all the
    // digits that stay, where it is not counted.
    store8(p, 0x3030303030302E30);  // "0.000000"
    const int zeros = choose(below_one, 1 - exponent, 0);
    const bool integers = static_cast<unsigned>(exponent) < 6;  // 0 to 5
    const int integer = choose(below_one, kept, 1 + choose(integers, exponent, 0));
    const std::uint64_t low = low_bytes(integer);  // low + 1 is the byte after them
    store8(p + zeros, (text & low) | (low + 1) * '.' | (text & ~low) << 8);
    const int length = zeros + (kept > integer ? kept + 1 : integer);

    // Outside plain notation, the exponent: "e", its sign, two or three digits.
    const std::uint32_t digits = exponent_digits[static_cast<unsigned>(exponent < 0 ? -exponent : exponent)];
    const std::uint64_t sign = exponent < 0 ? '-' : '+';
    store8(p + length, 'e' | sign << 8 | std::uint64_t{digits & 0xFFFFFF} << 16);
    const int suffix = choose(plain, 0, static_cast<int>(2 + (digits >> 24)));
    return static_cast<std::size_t>(negative + length + suffix);
}

}  // namespace numecho
