#include "to_double.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace numecho {

bool to_double(const decimal& number, double& value) {
    if (number.is_zero()) {
        value = number.negative ? -0.0 : 0.0;
        return true;
    }
    // Every finite non-zero double lies between 10^-324 and 10^309; past a
    // margin around that, the kept digits cannot matter.
    if (number.exponent > 400) return false;
    if (number.exponent < -400) {
        value = number.negative ? -0.0 : 0.0;
        return true;
    }

    // Write the number back as bounded text: "-d.ddd...e<exponent>". When
    // non-zero digits were dropped after the kept ones, a final 1 stands for
    // them: no double, nor any midpoint between two doubles, needs as many
    // digits as are kept, so the text rounds exactly as the whole number does.
    char text[decimal::max_digits + 32];
    char* p = text;
    if (number.negative) *p++ = '-';
    std::int64_t exponent = number.exponent;
    if (number.digit_count <= decimal::mantissa_digits) {
        // All the digits are in the mantissa: "ddd...e<exponent of the last digit>".
        p = std::to_chars(p, text + sizeof text, number.mantissa).ptr;
        exponent -= number.digit_count - 1;
    } else {
        const int kept = number.kept_digits();
        *p++ = number.digits[0];
        *p++ = '.';
        for (int k = 1; k < kept; ++k) *p++ = number.digits[k];
        if (number.digits_inexact) *p++ = '1';
    }
    *p++ = 'e';
    const auto exponent_end = std::to_chars(p, text + sizeof text, static_cast<int>(exponent)).ptr;

    double result = 0;
    const auto [end, error] = std::from_chars(text, exponent_end, result);
    if (error == std::errc::result_out_of_range) {
        // The library reports both overflow and underflow to zero this way.
        if (number.exponent > 0) return false;
        result = number.negative ? -0.0 : 0.0;
    }
    value = result;
    return true;
}

}  // namespace numecho
