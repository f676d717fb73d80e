#pragma once

#include <optional>

#include "decimal.h"

namespace numecho {

// The exact route to the output: the double nearest the number, by the
// standard library's conversion, which echo_line_exact (echo_line.h) writes
// in the six-digit general notation. It serves every number, and the fast
// route must give its bytes.

// Converts a scanned number to the nearest double, ties to even. Empty when
// its magnitude is beyond the largest finite double. A magnitude below the
// smallest normal double gives the nearest subnormal, or zero (with the
// number's sign) when it is nearer to zero than to the smallest subnormal.
std::optional<double> to_double(const decimal& number);

}  // namespace numecho
