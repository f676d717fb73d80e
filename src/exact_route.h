#pragma once

#include "decimal.h"

namespace numecho {

// Converts a scanned number to the nearest double, ties to even. Returns false
// when its magnitude is beyond the largest finite double. A magnitude below the
// smallest normal double gives the nearest subnormal, or zero (with the
// number's sign) when it is nearer to zero than to the smallest subnormal.
bool to_double(const decimal& number, double& value);

}  // namespace numecho
