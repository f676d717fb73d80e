#pragma once

#include <cstdint>
#include <optional>

#include "decimal.h"

namespace numecho {

// A value rounded to six significant digits: digits holds them as characters,
// the first in the lowest byte and zeros in the two bytes above them, and
// exponent is the power of ten of the leading digit.
struct six_digits {
    std::uint64_t digits;
    int exponent;
};

// The fast route to the output: rounds a scanned number to six significant
// digits straight from its decimal digits, as text, with no conversion to
// binary but for a few exact midpoints.
//
// The output is the six-digit rounding of the double v nearest the decimal D
// that was read, and |v - D| <= 2^-53 |D| in the normal range: less than
// 2^-53 * 10^6, about 1.1e-10, of a unit in the sixth digit. Wherever D lies
// farther than 1e-8 of a unit from a midpoint of the six-digit grid, rounding
// D itself gives the same six digits, and the eight digits after the sixth
// tell. Returns nothing, leaving the answer to the exact route, when those
// eight are 49999999 or 50000000, for magnitudes outside 1e-307 to 1e308 (the
// doubles from the least normal one, about 2.2e-308, to the greatest, about
// 1.8e308, hold them all), and for zero. A number that lies exactly on a
// midpoint (its seventh significant digit a 5 and then only zeros, fourteen
// digits at most) from 1e6 to 1e15 is a double itself, and it rounds it to
// the even sixth digit. One from 1e-16 to 1e6 it rounds by the double nearest
// it, found exactly, where doubles are computed in their own precision
// (FLT_EVAL_METHOD 0); where they are not (x87), it returns nothing for those
// too.
std::optional<six_digits> round_to_six_digits(const decimal& number);

}  // namespace numecho
