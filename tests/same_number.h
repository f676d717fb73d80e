#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "decimal.h"

// Whether two scans read the same number: all that the conversion reads of
// it, the kept digits with the zeros after them among it.
inline testing::AssertionResult same_number(const numecho::decimal& x, const numecho::decimal& y) {
    const std::size_t length = static_cast<std::size_t>(std::max(x.kept_digits(), numecho::decimal::zero_fill));
    if (x.negative == y.negative && x.digit_count == y.digit_count && x.digits_inexact == y.digits_inexact &&
        (x.digit_count == 0 || x.exponent == y.exponent) &&
        std::string(x.digits, length) == std::string(y.digits, length)) {
        return testing::AssertionSuccess();
    }
    auto show = [length](const numecho::decimal& d) {
        return (d.negative ? "-" : "+") + std::string(d.digits, length) + " e" + std::to_string(d.exponent) + " (" +
               std::to_string(d.digit_count) + " digits" + (d.digits_inexact ? ", inexact)" : ")");
    };
    return testing::AssertionFailure() << show(x) << " against " << show(y);
}
