#include "format_six_digits.h"

#include <array>
#include <bit>

#include "contract.h"
#include "word_ops.h"

namespace numecho {
namespace {

// How the six digits are laid out for one power of ten, so that the writer
// takes its notation from one look-up and not from branches, which would go
// each way at random on mixed numbers.
struct notation {
    // In scientific notation "e", the sign and the exponent's digits, at least
    // two of them, the first character in the lowest byte; else nothing. The
    // line feed follows.
    std::uint64_t suffix;
    // The character put among the digits, in the byte after those before it.
    std::uint64_t among;
    // The bytes of the digits that come after that character. It follows
    // from point, and is kept here so that the writer needs no shift by a
    // count it has just loaded.
    std::uint64_t moved;
    // Where the digits are stored, with that character among them. From one
    // up, at 0 with the full stop after the integer digits. Below one, the
    // "0." and the zeros before the digits are written first, and the store
    // starts at their last character, which it puts before the digits.
    std::uint8_t start;
    // How many digits come before the character put among them.
    std::uint8_t point;
    std::uint8_t suffix_length;
};

// The powers of ten of the least positive and the greatest finite double,
// the first and the last of the table.
constexpr int lowest_double_exponent = -324;
constexpr int highest_double_exponent = 308;

constexpr auto notations = [] {
    std::array<notation, highest_double_exponent - lowest_double_exponent + 1> table{};
    for (int e = lowest_double_exponent; e <= highest_double_exponent; ++e) {
        notation& n = table[static_cast<std::size_t>(e - lowest_double_exponent)];
        char among = '.';
        if (e >= 0 && e <= 5) {
            n.point = static_cast<std::uint8_t>(e + 1);
        } else if (e >= -4 && e < 0) {
            n.start = static_cast<std::uint8_t>(-e);
            among = e == -1 ? '.' : '0';
        } else {
            n.point = 1;
            auto put = [&n](int c) {
                n.suffix |= std::uint64_t(static_cast<unsigned char>(c)) << 8 * n.suffix_length++;
            };
            const int m = e < 0 ? -e : e;
            put('e');
            put(e < 0 ? '-' : '+');
            if (m >= 100) put('0' + m / 100);
            put('0' + m / 10 % 10);
            put('0' + m % 10);
        }
        // The line feed after the text.
        n.suffix |= std::uint64_t{'\n'} << 8 * n.suffix_length;
        n.among = std::uint64_t{static_cast<unsigned char>(among)} << 8 * n.point;
        n.moved = ~std::uint64_t{0} << 8 * n.point;
    }
    return table;
}();

}  // namespace

std::size_t format_six_digits(bool negative, std::uint64_t text, int exponent, char* out) {
    NUMECHO_ASSERT(exponent >= lowest_double_exponent && exponent <= highest_double_exponent);
    NUMECHO_ASSERT((text & 0xFF) >= '1' && (text & 0xFF) <= '9' && text >> 48 == 0);
    // The place of the last digit that stays once trailing zeros are dropped,
    // 0 to 5: that of the highest bit among the low four bits of the digits,
    // which are zero only in a '0'. The first digit is never 0, so the | 1
    // changes nothing but tells the compiler that the bits are never all
    // zero. 63 ^ z is 63 - z for z up to 63, and the compiler finds it as
    // the one instruction that gives the place of the highest bit.
    const std::uint64_t values = text & 0x00000F0F0F0F0F0F;
    const std::size_t last = (63 ^ static_cast<unsigned>(std::countl_zero(values | 1))) / 8;

    // Every part is written, and the length counts only what belongs: the
    // sign, "0." and zeros below one, the digits with the character put among
    // them, the exponent and the line feed. The full stop counts only when a
    // digit stays after it.
    const notation& n = notations[static_cast<std::size_t>(exponent - lowest_double_exponent)];
    char* p = out;
    *p = '-';
    p += static_cast<int>(negative);
    store8(p, 0x3030303030302E30);  // "0.000000"
    // The digits after the character move up a byte: adding 255 times them
    // to the text adds them once a byte higher and takes them away where
    // they were.
    store8(p + n.start, (text + (text & n.moved) * 255) | n.among);
    const std::size_t length = n.start + (last >= n.point ? last + 2 : n.point);
    store8(p + length, n.suffix);
    return static_cast<std::size_t>(negative) + length + n.suffix_length + 1;
}

}  // namespace numecho
