#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include "contract.h"
#include "decimal.h"
#include "format_general.h"
#include "format_six_digits.h"

namespace numecho {

// The room an output line needs: a number and its line feed, by either
// writer, with the slack that the writers use.
constexpr std::size_t line_room = std::max(general_room + 1, six_digits_room);

// The length of an output line, or none when the number had no line (it was
// out of the range of doubles). It reads as a std::optional<std::size_t>
// does; since a line is never empty, a length of 0 stands for none, which
// keeps the whole result in one register (doc/design.md, One line, one
// write, says what a std::optional cost).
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

// Writes the output line for one scanned number: the number converted to the
// nearest double, that double rounded to six significant digits in general
// notation, then a line feed. Returns the line's length, or nothing when the
// number is out of the range of doubles. out must have line_room characters
// of room.
//
// Most numbers take the fast route, which rounds the decimal digits directly
// and writes them with format_six_digits; the rest take the exact route of
// echo_line_exact. Both give the same bytes.
line_length echo_line(const decimal& number, char* out);

// Writes the output line for one scanned number by the exact route alone:
// to_double (exact_route.h), then format_general, then a line feed. Returns
// the line's length, or nothing when the number is out of the range of
// doubles. out must have line_room characters of room.
line_length echo_line_exact(const decimal& number, char* out);

}  // namespace numecho
