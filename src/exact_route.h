#pragma once

#include <cstddef>
#include <optional>

#include "decimal.h"
#include "line_length.h"

namespace numecho {

// The exact route to the output: the double nearest the number, by the
// standard library's conversion, written in the six-digit general notation by
// the standard library's formatting. It serves every number, and the fast
// route (fast_route.h) must give its bytes.

// Converts a scanned number to the nearest double, ties to even. Empty when
// its magnitude is beyond the largest finite double. A magnitude below the
// smallest normal double gives the nearest subnormal, or zero (with the
// number's sign) when it is nearer to zero than to the smallest subnormal.
std::optional<double> to_double(const decimal& number);

// The room format_general needs at out: the longest text it writes,
// "-1.23457e-308", with slack.
constexpr std::size_t general_room = 32;

// Writes value rounded to six significant digits (ties to even) in general
// notation: plain when the rounded value's power of ten is from -4 to 5,
// scientific otherwise ("1e+06", "1.5e-07"), with trailing zeros and a bare
// full stop dropped. Zero of either sign is written "0". Returns the length
// of the text written to out, which must have general_room characters of room.
std::size_t format_general(double value, char* out);

// The room echo_line_exact needs: format_general's and the line feed.
constexpr std::size_t exact_line_room = general_room + 1;

// Writes the output line for one scanned number by the exact route alone:
// to_double, then format_general, then a line feed. Returns the line's
// length, or nothing when the number is out of the range of doubles. out must
// have exact_line_room characters of room.
line_length echo_line_exact(const decimal& number, char* out);

}  // namespace numecho
