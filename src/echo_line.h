#pragma once

#include <algorithm>
#include <cstddef>

#include "decimal.h"
#include "exact_route.h"
#include "format_six_digits.h"
#include "line_length.h"

namespace numecho {

// The room an output line needs: a number and its line feed, by either
// route, with the slack that the writers use.
constexpr std::size_t line_room = std::max(exact_line_room, six_digits_room);

// Writes the output line for one scanned number: the number converted to the
// nearest double, that double rounded to six significant digits in general
// notation, then a line feed. Returns the line's length, or nothing when the
// number is out of the range of doubles. out must have line_room characters
// of room.
//
// Most numbers take the fast route (fast_route.h), which rounds the decimal
// digits directly and writes them with format_six_digits; the rest take the
// exact route of echo_line_exact (exact_route.h). Both give the same bytes.
line_length echo_line(const decimal& number, char* out);

}  // namespace numecho
