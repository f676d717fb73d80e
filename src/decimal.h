#pragma once

#include <cstdint>

namespace numecho {

// One number as the scanner read it, before any conversion: its sign, its
// significant digits and the power of ten of its leading digit.
//
// Memory stays fixed however long the text is: the first max_digits significant
// digits are kept as text (correct rounding to a double never needs more than
// about 770 of them), and of the rest only "some later digit is not zero" is
// kept. The first 19 significant digits are also kept as an integer for the
// fast path.
struct decimal {
    static constexpr int max_digits = 800;
    static constexpr int mantissa_digits = 19;

    bool negative = false;
    // The first min(digit_count, 19) significant digits as an integer.
    std::uint64_t mantissa = 0;
    // Number of significant digits read, from the first non-zero digit on.
    // Counts characters of the file, so 64 bits cannot overflow.
    std::int64_t digit_count = 0;
    // A non-zero digit stands after the first 19 significant digits.
    bool mantissa_inexact = false;
    // A non-zero digit stands after the first max_digits significant digits.
    bool digits_inexact = false;
    // Power of ten of the leading significant digit: the value is
    // d0.d1d2... * 10^exponent. Meaningless when digit_count is 0 (a zero).
    std::int64_t exponent = 0;
    // The first min(digit_count, max_digits) significant digits, as '0'..'9'.
    // Filled only when digit_count is above 19: otherwise the mantissa holds
    // them all.
    char digits[max_digits];

    bool is_zero() const { return digit_count == 0; }
    int kept_digits() const {
        return digit_count < max_digits ? static_cast<int>(digit_count) : max_digits;
    }
};

}  // namespace numecho
