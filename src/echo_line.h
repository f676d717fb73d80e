#pragma once

#include <cstddef>

#include "decimal.h"
#include "format_general.h"

namespace numecho {

// The room echo_line needs at out: a number, its line end, and the slack that
// formatting uses.
constexpr std::size_t line_room = general_room + 1;

// Writes the output line for one scanned number: the number converted to the
// nearest double, that double rounded to six significant digits in general
// notation, then a line feed. Returns the line's length, or 0 when the number
// is out of the range of doubles. out must have line_room characters of room.
//
// Most numbers take the fast route, which rounds the decimal digits directly;
// the rest take the exact route of echo_line_exact. Both give the same bytes.
std::size_t echo_line(const decimal& number, char* out);

// The same line by the exact route alone: std::from_chars on the kept digits,
// then std::to_chars.
std::size_t echo_line_exact(const decimal& number, char* out);

}  // namespace numecho
