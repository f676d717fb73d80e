#pragma once

#include <cstddef>

namespace numecho {

// The room format_general needs at out: the longest text it writes,
// "-1.23457e-308", with slack.
constexpr std::size_t general_room = 32;

// Writes value rounded to six significant digits (ties to even) in general
// notation: plain when the rounded value's power of ten is from -4 to 5,
// scientific otherwise ("1e+06", "1.5e-07"), with trailing zeros and a bare
// full stop dropped. Zero of either sign is written "0". Returns the length
// of the text written to out, which must have general_room characters of room.
std::size_t format_general(double value, char* out);

}  // namespace numecho
