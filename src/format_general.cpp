#include "format_general.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "digit_runs.h"

namespace numecho {
namespace {

// "00" to "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the six digits in text (the first in the lowest byte), of which kept
// stay, with a full stop after the first integer (1 to 6) of them when any
// digit stays after it. Returns the end of what it wrote.
char* write_digits(char* p, std::uint64_t text, int kept, int integer) {
    const std::uint64_t low = ~UINT64_C(0) >> (64 - 8 * integer);
    store8(p, (text & low) | std::uint64_t{'.'} << 8 * integer | (text & ~low) << 8);
    return p + (kept > integer ? kept + 1 : integer);
}

}  // namespace

std::size_t format_general(double value, char* out) {
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    return static_cast<std::size_t>(
        std::to_chars(out, out + general_room, value, std::chars_format::general, 6).ptr - out);
}

std::size_t format_six_digits(bool negative, std::uint32_t digits, int exponent, char* out) {
    // The six digits as characters in one word, the first in the lowest byte,
    // worked out in registers: three pairs in 16-bit lanes, each lane split
    // into tens (x * 103 >> 10 is x / 10 for x below 100) and ones.
    const std::uint32_t rest = digits % 10000;
    const std::uint64_t pairs = digits / 10000 | std::uint64_t{rest / 100} << 16 | std::uint64_t{rest % 100} << 32;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x0000000F000F000F;
    const std::uint64_t values = tens | (pairs - tens * 10) << 8;
    const std::uint64_t text = values + 0x0000303030303030;
    // How many digits stay once trailing zeros are dropped, 1 to 6: the
    // position of the last byte that is not zero.
    const int kept = std::bit_width((values + 0x00007F7F7F7F7F7F) & 0x0000808080808080) / 8;

    char* p = out;
    *p = '-';
    p += negative;
    if (exponent >= 0 && exponent < 6) {
        // The integer digits, then a full stop and the rest, if any rest.
        p = write_digits(p, text, kept, exponent + 1);
    } else if (exponent < 0 && exponent >= -4) {
        // "0.", the zeros before the first digit, the digits.
        std::memcpy(p, "0.000000", 8);
        store8(p + 1 - exponent, text);
        p += 1 - exponent + kept;
    } else {
        // One integer digit, the rest, then the exponent.
        p = write_digits(p, text, kept, 1);
        const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        p[0] = 'e';
        p[1] = exponent < 0 ? '-' : '+';
        if (magnitude < 100) {
            std::memcpy(p + 2, digit_pairs + 2 * magnitude, 2);
            p += 4;
        } else {
            p[2] = static_cast<char>('0' + magnitude / 100);
            std::memcpy(p + 3, digit_pairs + 2 * (magnitude % 100), 2);
            p += 5;
        }
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace numecho
