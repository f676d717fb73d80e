#pragma once

#include <cstddef>
#include <optional>

#include "decimal.h"
#include "format_general.h"

namespace numecho {

// The exact route to the output: the double nearest the number, by the
// standard library's conversion, then the six-digit general notation of that
// double. It serves every number, and the fast route must give its bytes.

// Converts a scanned number to the nearest double, ties to even. Empty when
// its magnitude is beyond the largest finite double. A magnitude below the
// smallest normal double gives the nearest subnormal, or zero (with the
// number's sign) when it is nearer to zero than to the smallest subnormal.
std::optional<double> to_double(const decimal& number);

// Writes the output line for one scanned number by the exact route alone:
// to_double, then format_general, then a line feed. Returns the line's length,
// or nothing when the number is out of the range of doubles. out must have
// line_room characters of room.
line_length echo_line_exact(const decimal& number, char* out);

}  // namespace numecho
