#pragma once

#include <cstddef>
#include <optional>

#include "contract.h"

namespace numecho {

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

}  // namespace numecho
