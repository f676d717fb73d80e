#pragma once

#include <cstdint>

#include "decimal.h"

namespace numecho {

// A value rounded to six significant digits: digits is 100000 to 999999 and
// exponent the power of ten of its leading digit.
struct six_digits {
    std::uint32_t digits;
    int exponent;
};

// The fast route to the output: rounds a scanned number to six significant
// digits straight from its decimal digits, with no conversion to binary.
//
// The output is the six-digit rounding of the double v nearest the decimal D
// that was read, and |v - D| <= 2^-53 |D| in the normal range. Wherever no
// midpoint of the six-digit grid lies that close to D, rounding D itself gives
// the same six digits. Returns false, leaving the answer to the exact route,
// for near-ties, for magnitudes outside 1e-299 to 1e300, and for zero.
bool round_to_six_digits(const decimal& number, six_digits& out);

}  // namespace numecho
