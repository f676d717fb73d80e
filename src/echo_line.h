#pragma once

#include <cstddef>

#include "decimal.h"
#include "format_general.h"

namespace numecho {

// The longest output line: a number and its line end.
constexpr std::size_t max_line_length = max_general_length + 1;

// Writes the output line for one scanned number: the number converted to the
// nearest double, then written by format_general, then a line feed. Returns the
// line's length, or 0 when the number is out of the range of doubles. out must
// hold max_line_length characters.
std::size_t echo_line(const decimal& number, char* out);

}  // namespace numecho
