#pragma once

#include <cstdint>

namespace numecho {

// One number as the scanner read it, before any conversion: its sign, its
// significant digits and the power of ten of its leading digit.
//
// Memory stays fixed however long the text is: the first max_digits significant
// digits are kept as text, and of the rest only "some later digit is not zero"
// is kept. Correct rounding to a double never needs more than 768 of them, as
// many as the longest midpoint between two doubles has: (2^54 - 1) * 2^-1075,
// just below 2^-1021.
struct decimal {
    static constexpr int max_digits = 800;
    // How many characters of digits are always set, with '0' past the kept
    // ones, so that the fast route can read the first of them a word at a
    // time.
    static constexpr int zero_fill = 16;

    bool negative = false;
    // Number of significant digits read, from the first non-zero digit on.
    // Counts characters of the file, so 64 bits cannot overflow.
    std::int64_t digit_count = 0;
    // A non-zero digit stands after the first max_digits significant digits.
    bool digits_inexact = false;
    // Power of ten of the leading significant digit: the value is
    // d0.d1d2... * 10^exponent. Meaningless when digit_count is 0 (a zero).
    std::int64_t exponent = 0;
    // The first min(digit_count, max_digits) significant digits, as '0'..'9',
    // then '0' up to at least the first zero_fill characters.
    char digits[max_digits + zero_fill];

    bool is_zero() const { return digit_count == 0; }
    int kept_digits() const { return digit_count < max_digits ? static_cast<int>(digit_count) : max_digits; }
};

}  // namespace numecho
