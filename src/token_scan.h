#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "character_classes.h"
#include "decimal.h"
#include "digit_gather.h"
#include "word_ops.h"

namespace numecho {

// The longest token the token scan takes.
constexpr int token_window = gather_window;

// Scans the common number: a token of at most token_window characters that is
// wholly a number, with an exponent of at most four digits, followed by white
// space; c holds the classes of the 32 characters from p. Reads up to 57
// characters from p, which may go past the end of what was read, where the
// buffer holds a sentinel and zeros. Returns how many characters it took,
// the white space with them, or 0, having changed nothing that matters, when
// the text is anything else: the general scan then takes it from p.
//
// It finds the parts of the token from masks of its character classes, with
// no branch on the shape of the number, so that numbers of mixed shapes cost
// the same. It has a header of its own for its tests: a number that it
// refuses, the general scan echoes alike, only slower, so that what it takes
// shows only when it is given a text directly.
inline std::size_t scan_token(const char* p, const window_classes& c, decimal& out) {
    // The token runs to the first white space, or to 31 when none is within
    // the 32 characters; the test of what may stand where below refuses any
    // longer than token_window.
    const int length = std::countr_zero(c.space | 1u << 31);

    // An optional sign, digits with at most one full stop, then optionally
    // the exponent mark, a sign and one to four digits.
    const std::uint32_t within = (1u << length) - 1;
    const std::uint32_t marks = c.exponent_mark & within;
    const int mark = std::countr_zero(marks | ~within);             // length when there is none
    const int point = std::countr_zero(c.point | marks | ~within);  // mark when there is none before it
    const std::uint32_t exponent_sign = c.sign & marks << 1;
    const int exponent_start = mark + 1 + static_cast<int>(exponent_sign != 0);
    // With no exponent this comes to 1, a harmless count for the digits_value
    // below, whose result is then dropped.
    const int exponent_digits = length - exponent_start + 2 * static_cast<int>(marks == 0);
    // What may stand where: digits, the first mark, the first full stop before
    // it, and a sign first or just after the mark, all within token_window.
    // Anything else, a character of no number among them, is a fault, and all
    // the tests cost one branch, which rarely goes the other way.
    constexpr std::uint32_t window = (1u << token_window) - 1;
    const std::uint32_t allowed = (c.digit | 1u << mark | 1u << point | (c.sign & (1u | exponent_sign))) & window;
    const bool valid = ((within & ~allowed) == 0) && (std::countr_zero(c.digit) < mark) &&  // a digit before the mark
                       (static_cast<unsigned>(exponent_digits - 1) < 4);
    if (!valid) return 0;

    // The significant digits, from the first that is not zero, with the full
    // stop taken out: three words of characters, of which the first two have
    // zeros after the last digit.
    const int lead = std::min(std::countr_zero(c.nonzero), mark);  // mark for zero
    // Where the full stop stands among the digits from lead, or past them all
    // when it stands before lead. It is among them exactly when that place is
    // before the mark: it is never at lead itself, save in a zero, where no
    // digit comes before the mark.
    const int cut = static_cast<int>(std::min(static_cast<unsigned>(point - lead), unsigned{token_window}));
    const int count = mark - lead - static_cast<int>(cut < mark - lead);
    const char* digits = p + lead;
    gather_digits(digits, cut, count, out.digits);

    const std::int64_t magnitude =
        choose<std::int64_t>(marks != 0, digits_value(load8(p + exponent_start), exponent_digits), 0);
    const std::int64_t minus = -static_cast<std::int64_t>(p[mark + 1] == '-');  // all ones or zero
    out.negative = p[0] == '-';
    out.digit_count = count;
    out.digits_inexact = false;
    out.exponent = point - lead - static_cast<int>(lead < point) + ((magnitude ^ minus) - minus);
    // Taking the white space after the number saves the next read a step.
    return static_cast<std::size_t>(length) + 1;
}

}  // namespace numecho
