#include "format_general.h"

#include <charconv>

namespace numecho {

std::size_t format_general(double value, char* out) {
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    return static_cast<std::size_t>(
        std::to_chars(out, out + max_general_length, value, std::chars_format::general, 6).ptr - out);
}

std::size_t format_six_digits(bool negative, std::uint32_t digits, int exponent, char* out) {
    char six[6];
    for (int k = 5; k >= 0; --k) {
        six[k] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int last = 5;  // the last digit that is not a trailing zero
    while (last > 0 && six[last] == '0') --last;

    char* p = out;
    if (negative) *p++ = '-';
    if (exponent >= -4 && exponent < 6) {
        if (exponent < 0) {
            *p++ = '0';
            *p++ = '.';
            for (int k = -1; k > exponent; --k) *p++ = '0';
            for (int k = 0; k <= last; ++k) *p++ = six[k];
        } else {
            for (int k = 0; k <= exponent; ++k) *p++ = six[k];
            if (last > exponent) {
                *p++ = '.';
                for (int k = exponent + 1; k <= last; ++k) *p++ = six[k];
            }
        }
        return static_cast<std::size_t>(p - out);
    }
    *p++ = six[0];
    if (last > 0) {
        *p++ = '.';
        for (int k = 1; k <= last; ++k) *p++ = six[k];
    }
    *p++ = 'e';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    *p++ = exponent < 0 ? '-' : '+';
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    return static_cast<std::size_t>(p - out);
}

}  // namespace numecho
