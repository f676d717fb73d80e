#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "contract.h"

namespace numecho {

// The room format_general and format_six_digits need at out: the longest text
// they write, "-1.23457e-308", with slack for copies eight bytes wide.
constexpr std::size_t general_room = 32;

// The room an output line needs: a number, its line feed, and the slack that
// formatting uses.
constexpr std::size_t line_room = general_room + 1;

// The length of an output line, or none when the number had no line (it was
// out of the range of doubles). It reads as a std::optional<std::size_t>
// does; since a line is never empty, a length of 0 stands for none, which
// keeps the whole result in one register. A std::optional here cost the echo
// loop four more instructions a number (callgrind, the program on the
// benchmark corpus): the flag beside the length is one more value that the
// two routes' paths must merge.
class line_length {
public:
    constexpr line_length() = default;
    constexpr line_length(std::nullopt_t) {}
    constexpr line_length(std::size_t n) : n_(n) { NUMECHO_ASSERT(n != 0); }

    constexpr bool has_value() const { return n_ != 0; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr std::size_t operator*() const {
        NUMECHO_ASSERT(has_value());
        return n_;
    }
    constexpr std::size_t value_or(std::size_t none) const { return has_value() ? n_ : none; }

private:
    std::size_t n_ = 0;
};

// Writes value rounded to six significant digits (ties to even) in general
// notation: plain when the rounded value's power of ten is from -4 to 5,
// scientific otherwise ("1e+06", "1.5e-07"), with trailing zeros and a bare
// full stop dropped. Zero of either sign is written "0". Returns the length
// of the text written to out, which must have general_room characters of room.
std::size_t format_general(double value, char* out);

// The same notation for a value already rounded: negative, text (its six
// significant digits as characters, the first in the lowest byte, the first not
// '0', and zeros in the two bytes above) and the power of ten of its leading
// digit, from -324 to 308. A line feed follows the text, not counted in the
// length.
std::size_t format_six_digits(bool negative, std::uint64_t text, int exponent, char* out);

}  // namespace numecho
