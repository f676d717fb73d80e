#pragma once

// What both writers of the six-digit general notation are held to: the C
// library's "%.6g", on a table of values with the text each must give and on
// random doubles.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

// The C library's "%.6g", an implementation of the notation apart from the
// one under test.
inline std::string printf_general(double value) {
    char out[64];
    const int n = std::snprintf(out, sizeof out, "%.6g", value);
    return std::string(out, static_cast<std::size_t>(n));
}

inline const std::pair<double, const char*> general_notation_table[] = {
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

// Holds write, one of the writers, to "%.6g" on a million random doubles:
// any bits at all, and every other one a value in the range where the plain
// and the scientific notation meet.
template <class Write>
void expect_random_doubles_as_printf(Write write) {
    std::mt19937_64 rng(3);
    for (int round = 0; round < 1000000; ++round) {
        double value = std::bit_cast<double>(rng());
        if (round % 2) {
            value =
                std::ldexp(static_cast<double>(rng() >> 11), -53) * std::pow(10.0, static_cast<int>(rng() % 14) - 7);
        }
        if (!std::isfinite(value) || value == 0) {
            continue;
        }
        ASSERT_EQ(write(value), printf_general(value)) << value;
    }
}
