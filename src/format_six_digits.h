#pragma once

#include <cstddef>
#include <cstdint>

namespace numecho {

// The room format_six_digits needs at out: the longest line it writes,
// "-1.23457e-308" and its line feed, with slack for its stores, which are
// eight bytes wide.
constexpr std::size_t six_digits_room = 32;

// The fast route's writer: the general notation of format_general for a value
// already rounded to six significant digits. negative is its sign, text its
// six significant digits as characters (the first in the lowest byte, the
// first not '0', and zeros in the two bytes above) and exponent the power of
// ten of its leading digit, from -324 to 308. Writes the line: the text,
// then a line feed. Returns the line's length, the line feed counted. out
// must have six_digits_room characters of room.
std::size_t format_six_digits(bool negative, std::uint64_t text, int exponent, char* out);

}  // namespace numecho
