#pragma once

#include <cstddef>
#include <cstdint>

namespace numecho {

// The longest text format_general writes: "-1.23457e-308".
constexpr std::size_t max_general_length = 16;

// Writes value rounded to six significant digits (ties to even) in general
// notation: plain when the rounded value's power of ten is from -4 to 5,
// scientific otherwise ("1e+06", "1.5e-07"), with trailing zeros and a bare
// full stop dropped. Zero of either sign is written "0". Returns the length
// written to out, which must hold max_general_length characters.
std::size_t format_general(double value, char* out);

// The same notation for a value already rounded: negative, digits (100000 to
// 999999, its six significant digits) and the power of ten of its leading digit.
std::size_t format_six_digits(bool negative, std::uint32_t digits, int exponent, char* out);

}  // namespace numecho
