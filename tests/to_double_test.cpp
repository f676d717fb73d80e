// Conversion of scanned numbers to doubles, checked against the C library's
// conversion of the full text on random, long and near-midpoint inputs.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "number_scanner.h"
#include "pieces_source.h"
#include "exact_route.h"

namespace {

// Scans text as one number and converts it; nothing when out of range.
std::optional<double> convert(const std::string& text) {
    pieces_source source({text});
    numecho::number_scanner scanner(source);
    numecho::decimal number;
    EXPECT_EQ(scanner.next(number), numecho::scan_status::number) << text;
    EXPECT_EQ(scanner.next(number), numecho::scan_status::end) << text;
    return numecho::to_double(number);
}

void expect_same_as_strtod(const std::string& text) {
    errno = 0;
    const double expected = std::strtod(text.c_str(), nullptr);
    const bool overflow = errno == ERANGE && std::isinf(expected);
    const std::optional<double> value = convert(text);
    ASSERT_EQ(value.has_value(), !overflow) << text;
    if (value) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

std::string random_digits(std::mt19937_64& rng, int count) {
    std::string digits;
    for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + rng() % 10);
    return digits;
}

TEST(ToDouble, RandomTextsAgreeWithStrtod) {
    std::mt19937_64 rng(1);
    for (int round = 0; round < 200000; ++round) {
        std::string text = rng() % 2 ? "-" : "";
        const int int_digits = static_cast<int>(rng() % 25);
        const int frac_digits = static_cast<int>(rng() % 25);
        text += random_digits(rng, int_digits);
        if (frac_digits > 0 || int_digits == 0) {
            text += '.';
            text += random_digits(rng, frac_digits + static_cast<int>(int_digits == 0));
        }
        text += 'e';
        text += std::to_string(static_cast<int>(rng() % 700) - 350);
        expect_same_as_strtod(text);
    }
}

// The exact decimal value of the midpoint between a double and the next one
// up, and texts just above and just below it, far past the kept digits.
TEST(ToDouble, MidpointsRoundAsTheirWholeText) {
    std::mt19937_64 rng(2);
    char buf[1200];
    for (int round = 0; round < 3000; ++round) {
        double d = 0;
        do {
            d = std::bit_cast<double>(rng() >> 1);
        } while (!std::isfinite(d) || d == 0 || std::isinf(std::nextafter(d, INFINITY)));
        if (round % 3 == 0) d = std::bit_cast<double>(rng() % (UINT64_C(1) << 52));  // subnormal
        const long double mid = (static_cast<long double>(d) + std::nextafter(d, INFINITY)) / 2;
        std::snprintf(buf, sizeof buf, "%.1100Le", mid);
        std::string exact(buf);
        const std::size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e);
        const std::string exponent = exact.substr(e);
        while (mantissa.back() == '0') mantissa.pop_back();

        expect_same_as_strtod(mantissa + exponent);
        expect_same_as_strtod(mantissa + std::string(900, '0') + "1" + exponent);
        // Lower the last non-zero digit by one and follow it with nines.
        std::string below = mantissa;
        --below[below.find_last_not_of('.')];
        expect_same_as_strtod(below + std::string(900, '9') + exponent);
    }
}

TEST(ToDouble, EdgesOfTheRange) {
    for (const char* text : {"1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
                             "1.7976931348623159e308", "2.2250738585072011e-308", "2.2250738585072014e-308",
                             "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                             "1e-400", "1e400", "9007199254740993", "9007199254740993.0000000000000000000001"}) {
        expect_same_as_strtod(text);
    }
}

}  // namespace
