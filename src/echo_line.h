#pragma once

#include <cstddef>

#include "decimal.h"
#include "exact_route.h"

namespace numecho {

// Writes the output line for one scanned number: the number converted to the
// nearest double, that double rounded to six significant digits in general
// notation, then a line feed. Returns the line's length, or nothing when the
// number is out of the range of doubles. out must have line_room characters
// of room.
//
// Most numbers take the fast route, which rounds the decimal digits directly;
// the rest take the exact route of echo_line_exact. Both give the same bytes.
line_length echo_line(const decimal& number, char* out);

}  // namespace numecho
