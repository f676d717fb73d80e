#pragma once

// Why the fast route is exact, and the bounds it rests on.
//
// The fast route (fast_route.cpp) rounds a scanned decimal D to six
// significant digits on its text, where the output must be v rounded to six
// digits, v being the double nearest D. The argument that the two agree
// wherever the fast route decides is written here, once, step by step, each
// step beside the constants it bounds, with the static_asserts that tie them
// to it. tests/derive_bounds.py (the ctest test fast_route_bounds_derived)
// derives each constant again from the facts the steps name, with exact
// integers and fractions, and fails when this header differs; the unit tests
// walk the ranges the constants give.
//
// E is the power of ten of D's leading digit, and U = 10^(E-5) is a unit in
// its sixth digit.

#include <cstdint>
#include <limits>

#include "decimal.h"

namespace numecho::fast_route_bounds {

// 1. In the normal range, rounding to the nearest double errs by at most half
//    a unit in the last place, which is at most the unit roundoff u = 2^-53 of
//    the value (N. J. Higham, Accuracy and Stability of Numerical Algorithms,
//    2nd ed., SIAM 2002, Theorem 2.2): |v - D| <= 2^-53 |D|.
constexpr double unit_roundoff = 0x1p-53;
static_assert(unit_roundoff == std::numeric_limits<double>::epsilon() / 2);

// 2. The fast route takes only 10^-307 <= |D| < 10^308, E from -307 to 307.
//    10^-307 lies above the least normal double, about 2.2e-308, and 10^308
//    below the greatest, about 1.8e308, so step 1 holds throughout and v is
//    finite.
constexpr int lowest_fast_exponent = -307;
constexpr int highest_fast_exponent = 307;
static_assert(1e-307 >= std::numeric_limits<double>::min());
static_assert(1e308 <= std::numeric_limits<double>::max());

// 3. |D| < 10^(E+1) = 10^6 U, so |v - D| < 2^-53 * 10^6 U, about 1.1e-10 U.
//    Rounding to six digits changes its answer only at the midpoints
//    (k + 1/2) U. If D lies farther than 1e-8 U from every midpoint, v lies
//    on the same side of each as D, since 1.1e-10 is less than 1e-8, and the
//    two round to the same six digits. This holds at the top of the decade
//    too: past 999999.5 U, D and v both round to 10^(E+1).
constexpr double midpoint_margin = 1e-8;
static_assert(unit_roundoff * 1e6 < midpoint_margin);

// 4. The six digits that stay are followed by eight, d7 to d14, that place D
//    between two points of the grid, truncated to 1e-8 U: with t = 0.d7...d14,
//    D lies in [t, t + 1e-8) units past the point below it. D can lie within
//    1e-8 U of the midpoint only when t is 0.49999999 or 0.50000000.
//    Otherwise D rounds up exactly when t > 0.5: one comparison of the eight
//    digits, as a word, against "50000000". Both loads of them lie within the
//    digits that the scanner always sets.
constexpr int staying_digits = 6;
constexpr int deciding_digits = 8;
constexpr int read_digits = staying_digits + deciding_digits;
static_assert(read_digits <= decimal::zero_fill);

// 5. Exact midpoints. When t is 0.50000000 and D has at most fourteen
//    significant digits, D lies exactly on a midpoint: m * 10^(E-6), m of
//    seven digits ending in 5. For E from -16 to 14 the fast route still
//    decides.
//    - E >= 6: D is an integer below 10^15 < 2^53, so a double itself. v = D
//      lies on the midpoint, and the tie goes to the even sixth digit.
constexpr int highest_midpoint_exponent = 14;
static_assert(std::uint64_t{1000000000000000} < std::uint64_t{1} << 53);
static_assert(std::uint64_t{10000000000000000} > std::uint64_t{1} << 53);
//    - E < 6: D = m / 10^j with j = 6 - E from 1 to 22. Both m and 10^j are
//      doubles exactly, 10^j while 5^j is below 2^53, that is up to 10^22
//      (W. D. Clinger, How to Read Floating Point Numbers Accurately, PLDI
//      1990), so one IEEE division gives v, rounded once. With v = s * 2^q,
//      the side of the midpoint that v lies on is the sign of
//      s * 5^j - m * 2^-(q+j): both terms are integers below 2^105, m shifted
//      by 32 to 84 bits (tests/derive_bounds.py derives both), compared
//      exactly in 128 bits. Above rounds up, below rounds down, equal is a tie
//      to the even digit. The division must round once, to double, so this
//      is taken only where FLT_EVAL_METHOD is 0; elsewhere (x87) the code is
//      compiled and checked, but these numbers go to the exact route.
constexpr int greatest_exact_power = 22;
constexpr int lowest_midpoint_exponent = staying_digits - greatest_exact_power;
static_assert(lowest_midpoint_exponent == -16);

// 6. Everything else goes to the exact route: t of 0.49999999 or 0.50000000
//    outside the cases of step 5, magnitudes outside step 2's range, and
//    zero.

// The parts of a double's bits (IEEE 754 binary64), which step 5 takes
// apart.
constexpr int fraction_bits = std::numeric_limits<double>::digits - 1;
constexpr int exponent_bias = std::numeric_limits<double>::max_exponent - 1;
static_assert(fraction_bits == 52 && exponent_bias == 1023);

}  // namespace numecho::fast_route_bounds
