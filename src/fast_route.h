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
// binary but for a few exact midpoints: the six digits that the double nearest
// the number rounds to. Returns nothing, leaving the number to the exact route,
// where it cannot decide: for zero, for magnitudes outside 1e-307 to 1e308,
// and when the eight digits after the sixth are 49999999 or 50000000, save for
// a number exactly on a midpoint of the six-digit grid, with at most fourteen
// digits, from 1e-16 to 1e15 (from 1e6 only, where doubles are computed with
// more precision than their own, as on x87). fast_route_bounds.h gives the
// argument that makes this exact.
std::optional<six_digits> round_to_six_digits(const decimal& number);

}  // namespace numecho
