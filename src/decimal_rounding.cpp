#include "decimal_rounding.h"

#include "powers_of_ten.h"

namespace numecho {

bool round_to_six_digits(const decimal& number, six_digits& out) {
    if (number.is_zero() || number.exponent < -299 || number.exponent > 299) return false;

    // D = m * 10^(exponent - k + 1), plus less than one unit when later
    // digits were dropped.
    const std::uint64_t m = number.mantissa;
    const int k = number.digit_count < decimal::mantissa_digits ? static_cast<int>(number.digit_count)
                                                                : decimal::mantissa_digits;
    int exponent = static_cast<int>(number.exponent);
    if (k <= 6) {
        // D is on the grid, and v lies far closer to it than to any midpoint.
        out.digits = static_cast<std::uint32_t>(m * powers_of_ten[6 - k]);
        out.exponent = exponent;
        return true;
    }

    const std::uint64_t unit = powers_of_ten[k - 6];
    std::uint64_t q = m / unit;
    const std::uint64_t r = m % unit;  // D lies r to r + dropped units above q * unit
    const std::uint64_t half = unit / 2;
    const std::uint64_t dropped = number.mantissa_inexact ? 1 : 0;
    // |v - D| <= 2^-53 * (m + dropped) units; an integer distance is larger
    // than that exactly when it is larger than its floor.
    const std::uint64_t error = (m + dropped) >> 53;
    const bool below = r + dropped < half && half - (r + dropped) > error;
    const bool above = r > half && r - half > error;
    if (!below && !above) return false;  // v may lie on either side of the midpoint
    if (above) {
        ++q;
        if (q == 1000000) {  // the carry makes a new leading digit
            q = 100000;
            ++exponent;
        }
    }
    out.digits = static_cast<std::uint32_t>(q);
    out.exponent = exponent;
    return true;
}

}  // namespace numecho
