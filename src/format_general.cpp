#include "format_general.h"

#include <charconv>
#include <cstring>

namespace numecho {
namespace {

// "00" to "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Trailing zero digits of 0 to 99 as a two-digit pair.
constexpr unsigned char pair_trailing_zeros[100] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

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
    // The six digits as text, with slack for 8-byte copies from any of them.
    char six[16] = {};
    const std::uint32_t high = digits / 10000, middle = digits / 100 % 100, low = digits % 100;
    std::memcpy(six, digit_pairs + 2 * high, 2);
    std::memcpy(six + 2, digit_pairs + 2 * middle, 2);
    std::memcpy(six + 4, digit_pairs + 2 * low, 2);
    // How many digits stay once trailing zeros are dropped: 1 to 6.
    int trailing = pair_trailing_zeros[low];
    if (low == 0) trailing = middle == 0 ? 4 + pair_trailing_zeros[high] : 2 + pair_trailing_zeros[middle];
    const int kept = 6 - trailing;

    char* p = out;
    *p = '-';
    p += negative;
    if (exponent >= 0 && exponent < 6) {
        // Integer digits, then a full stop and the rest, if any rest.
        std::memcpy(p, six, 8);
        std::memcpy(p + exponent + 2, six + exponent + 1, 8);
        p[exponent + 1] = '.';
        p += kept > exponent + 1 ? kept + 1 : exponent + 1;
    } else if (exponent < 0 && exponent >= -4) {
        // "0.", the zeros before the first digit, the digits.
        std::memcpy(p, "0.000000", 8);
        std::memcpy(p + 1 - exponent, six, 8);
        p += 1 - exponent + kept;
    } else {
        p[0] = six[0];
        p[1] = '.';
        std::memcpy(p + 2, six + 1, 8);
        p += kept > 1 ? kept + 1 : 1;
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
