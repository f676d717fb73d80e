// The six-digit general notation, by both writers, checked against the C
// library's "%.6g" on every exponent and on many random doubles.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "format_general.h"
#include "format_six_digits.h"

namespace {

std::string general(double value) {
    char out[numecho::general_room];
    return std::string(out, numecho::format_general(value, out));
}

// The C library's "%.6g", an implementation of the notation apart from the
// one under test.
std::string printf_general(double value) {
    char out[64];
    const int n = std::snprintf(out, sizeof out, "%.6g", value);
    return std::string(out, static_cast<std::size_t>(n));
}

// Writes value through format_six_digits, taking its six rounded digits and
// exponent from the library's scientific notation.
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
    EXPECT_EQ(out[n], '\n') << value;
    return std::string(out, n);
}

TEST(FormatGeneral, Table) {
    const std::pair<double, const char*> table[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {1e6, "1e+06"},
        {999999.5, "1e+06"},
        {999999.4, "999999"},
        {1.5e-7, "1.5e-07"},
        {1e100, "1e+100"},
        {1e-300, "1e-300"},
        {1e-4, "0.0001"},
        {1e-5, "1e-05"},
        {123456, "123456"},
        {0.1, "0.1"},
        {-1.23456789e-308, "-1.23457e-308"},
        {5e-324, "4.94066e-324"},
        {1.7976931348623157e308, "1.79769e+308"},
    };
    for (const auto& [value, expected] : table) {
        EXPECT_EQ(general(value), expected) << value;
        if (value != 0) {
            EXPECT_EQ(six_digits(value), expected) << value;
        }
    }
}

TEST(FormatGeneral, RandomDoublesAgreeWithPrintf) {
    std::mt19937_64 rng(3);
    for (int round = 0; round < 1000000; ++round) {
        double value = std::bit_cast<double>(rng());
        // Half of the values in the range where both notations meet.
        if (round % 2) {
            value =
                std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, static_cast<int>(rng() % 14) - 7);
        }
        if (!std::isfinite(value) || value == 0) {
            continue;
        }
        const std::string expected = printf_general(value);
        ASSERT_EQ(general(value), expected) << value;
        ASSERT_EQ(six_digits(value), expected) << value;
    }
}

// Every power of ten a double can have, from 4.94066e-324 to 1.79769e+308,
// through the formatter's table: each with one to six significant digits,
// both signs, against "%.6g".
TEST(FormatGeneral, EveryExponentAgreesWithPrintf) {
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
TEST(FormatGeneralDeathTest, BrokenPreconditionsStop) {
    char out[numecho::six_digits_room];
    EXPECT_DEATH(numecho::format_six_digits(false, 0x313131313131, 309, out), "precondition broken: exponent");
    EXPECT_DEATH(numecho::format_six_digits(false, 0x313131313130, 0, out), "precondition broken");
}
#endif

}  // namespace
