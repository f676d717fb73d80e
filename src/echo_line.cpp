/*
 * Picks the route for each number, falling back when rounding its digits as text cannot decide.
 */
#include "echo_line.h"

#include <optional>

#include "exact_route.h"
#include "fast_route.h"
#include "format_six_digits.h"

namespace numecho {

line_length echo_line(const decimal& number, char* out) {
    const std::optional<six_digits> rounded = round_to_six_digits(number);
    // Empty means undecided, as for zero; only this route can report out of range.
    if (!rounded) return echo_line_exact(number, out);
    // The exponent may have grown in rounding: 9999996 becomes 100000 with exponent 7.
    return format_six_digits(number.negative, rounded->digits, rounded->exponent, out);
}

}  // namespace numecho
