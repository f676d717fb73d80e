#pragma once

// The bounds of the fast route, each tied by a static_assert to the argument
// for it. The fast route uses them, and the tests walk the ranges they give.

#include <cstdint>
#include <limits>

#include "decimal.h"

namespace numecho::fast_route_bounds {

// Rounding to the nearest double errs by at most half a unit in the last
// place, which for a normal double is at most the unit roundoff u = 2^-53 of
// the value (N. J. Higham, Accuracy and Stability of Numerical Algorithms,
// 2nd ed., SIAM 2002, Theorem 2.2): the double v nearest a decimal D in the
// normal range lies within 2^-53 |D| of D.
constexpr double unit_roundoff = 0x1p-53;
static_assert(unit_roundoff == std::numeric_limits<double>::epsilon() / 2);

// The six significant digits that stay, and the eight after them that decide
// which way they round. Both loads of them lie within the digits that the
// scanner always sets.
constexpr int staying_digits = 6;
constexpr int deciding_digits = 8;
constexpr int read_digits = staying_digits + deciding_digits;
static_assert(read_digits <= decimal::zero_fill);

// D = d.ddddd... * 10^e lies below 10^(e+1), and a unit in its sixth digit is
// 10^(e-5): v lies within 2^-53 * 10^6 units of D, about 1.1e-10. The
// deciding digits place D within its unit to one in their last place, 1e-8:
// unless they are 49999999 or 50000000, D lies at least that far from the
// midpoint of the six-digit grid, farther than v can stray, so v rounds to
// the same six digits as D.
constexpr double midpoint_margin = 1e-8;
static_assert(unit_roundoff * 1e6 < midpoint_margin);

// The bound holds for the normal doubles, and v must be finite: exponents
// from -307 to 307 put |D| from 1e-307 to below 1e308, within both.
constexpr int lowest_exponent = -307;
constexpr int highest_exponent = 307;
static_assert(1e-307 >= std::numeric_limits<double>::min());
static_assert(1e308 <= std::numeric_limits<double>::max());

// A number exactly on a midpoint has seven significant digits m, the last a
// 5, and then only zeros, so all of it lies within the digits read. From an
// exponent of 6 it is an integer, below 10^15 up to an exponent of 14, and so
// a double itself (10^15 < 2^53 < 10^16).
constexpr int highest_midpoint_exponent = 14;
static_assert(std::uint64_t{1000000000000000} < std::uint64_t{1} << 53);
static_assert(std::uint64_t{10000000000000000} > std::uint64_t{1} << 53);
// Below 6 it is m / 10^j, j = 6 - e: 10^j is a double exactly while 5^j
// is below 2^53, that is up to 10^22 (W. D. Clinger, How to Read Floating
// Point Numbers Accurately, PLDI 1990), so m / 10^j rounds once.
constexpr int greatest_exact_power = 22;
constexpr int lowest_midpoint_exponent = staying_digits - greatest_exact_power;
static_assert(lowest_midpoint_exponent == -16);

// The parts of a double's bits (IEEE 754 binary64).
constexpr int fraction_bits = std::numeric_limits<double>::digits - 1;
constexpr int exponent_bias = std::numeric_limits<double>::max_exponent - 1;
static_assert(fraction_bits == 52 && exponent_bias == 1023);

}  // namespace numecho::fast_route_bounds
