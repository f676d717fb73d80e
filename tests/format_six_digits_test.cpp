// The fast route's writer, checked against the C library's "%.6g" on every
// exponent and on many random doubles.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "format_six_digits.h"
#include "general_notation.h"

namespace {

// Writes value through format_six_digits, taking its six rounded digits and
// exponent from the library's scientific notation; the text of the line,
// whose last character counted must be its line feed.
std::string six_digits(double value) {
    char sci[64];
    const char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 5).ptr;
    // The digits as characters in a word, the first in the lowest byte.
    std::uint64_t digits = 0;
    int shift = 0;
    const char* p = sci;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            digits |= std::uint64_t{static_cast<unsigned char>(*p)} << shift;
            shift += 8;
        }
    }
    int exponent = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    char out[numecho::six_digits_room];
    const std::size_t n = numecho::format_six_digits(std::signbit(value), digits, exponent, out);
    EXPECT_EQ(out[n - 1], '\n') << value;
    return std::string(out, n - 1);
}

TEST(FormatSixDigits, Table) {
    for (const auto& [value, expected] : general_notation_table) {
        if (value != 0) {
            EXPECT_EQ(six_digits(value), expected) << value;
        }
    }
}

TEST(FormatSixDigits, RandomDoublesAgreeWithPrintf) { expect_random_doubles_as_printf(six_digits); }

// Every power of ten a double can have, from 4.94066e-324 to 1.79769e+308,
// through the formatter's table: each with one to six significant digits,
// both signs, against "%.6g".
TEST(FormatSixDigits, EveryExponentAgreesWithPrintf) {
    int exponents_seen = 0;
    for (int exponent = -324; exponent <= 308; ++exponent) {
        bool seen = false;
        for (const char* mantissa : {"1", "9.5", "-2.25", "5.0625", "-7.65432", "9.87654", "1.00001", "-1.79769"}) {
            const double value = std::strtod((std::string(mantissa) + "e" + std::to_string(exponent)).c_str(), nullptr);
            if (value == 0 || !std::isfinite(value)) continue;  // beyond the doubles at either end
            ASSERT_EQ(six_digits(value), printf_general(value)) << mantissa << "e" << exponent;
            char scientific[32];
            std::snprintf(scientific, sizeof scientific, "%.5e", value);
            seen = seen || std::atoi(std::strchr(scientific, 'e') + 1) == exponent;
        }
        exponents_seen += static_cast<int>(seen);
    }
    EXPECT_EQ(exponents_seen, 308 + 324 + 1);
}

#if NUMECHO_CONTRACTS
// Where preconditions are checked, breaking one stops the program with its
// text: an exponent beyond every double's, and a first digit of 0.
TEST(FormatSixDigitsDeathTest, BrokenPreconditionsStop) {
    char out[numecho::six_digits_room];
    EXPECT_DEATH(numecho::format_six_digits(false, 0x313131313131, 309, out), "precondition broken: exponent");
    EXPECT_DEATH(numecho::format_six_digits(false, 0x313131313130, 0, out), "precondition broken");
}
#endif

}  // namespace
