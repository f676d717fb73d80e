// The fast route must write exactly what the exact route writes, on random and
// adversarial inputs: mantissas of 1 to 22 random digits, near-ties of the
// six-digit grid and the doubles nearest them in 17, 20 and 25 digits,
// shortest doubles, powers of ten, carries into a new leading digit, and the
// edges of the normal range. Each number is scanned by both scans.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "echo_line.h"
#include "fast_route.h"
#include "fast_route_bounds.h"
#include "format_six_digits.h"
#include "scan_both.h"

namespace {

// The line that echo_line writes for number by the fast route, or nothing
// where the fast route leaves the number to the exact route (which echo_line
// then writes itself). out must have line_room characters of room.
std::optional<std::size_t> fast_route_line(const numecho::decimal& number, char* out) {
    const std::optional<numecho::six_digits> rounded = numecho::round_to_six_digits(number);
    if (!rounded) return std::nullopt;
    return numecho::format_six_digits(number.negative, rounded->digits, rounded->exponent, out);
}

class route_check {
public:
    // Scans text as one number, by both scans, and compares the two routes
    // on it: the fast route's line where the fast route takes the number,
    // and echo_line's on the number that the scan among numbers read.
    void check(const std::string& text) {
        numecho::decimal number, among;
        scan_both(text, number, among);
        char fast[numecho::line_room];
        char exact[numecho::line_room];
        const std::string line(exact, numecho::echo_line_exact(number, exact).value_or(0));
        if (const std::optional<std::size_t> n = fast_route_line(number, fast)) {
            ASSERT_EQ(std::string(fast, *n), line) << text;
            ++fast_count;
        }
        ASSERT_EQ(std::string(fast, numecho::echo_line(among, fast).value_or(0)), line) << text << " among numbers";
        ++count;
    }
    long count = 0;
    long fast_count = 0;
};

std::string digits(std::mt19937_64& rng, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>('0' + rng() % 10);
    if (!s.empty() && s[0] == '0') s[0] = static_cast<char>('1' + rng() % 9);
    return s;
}

// "d.ddddd" followed by tail, from the six digits q.
std::string scientific(const std::string& q, const std::string& tail) {
    std::string s(1, q[0]);
    s += '.';
    s.append(q, 1);
    s += tail;
    return s;
}

std::string with_exponent(std::string mantissa, int exponent) {
    mantissa += 'e';
    mantissa += std::to_string(exponent);
    return mantissa;
}

TEST(FastRoute, AgreesOnRandomMantissas) {
    std::mt19937_64 rng(11);
    route_check routes;
    for (int round = 0; round < 400000; ++round) {
        std::string text = rng() % 2 ? "-" : "";
        const std::string m = digits(rng, 1 + static_cast<int>(rng() % 22));
        const std::size_t point = rng() % (m.size() + 1);
        text.append(m, 0, point);
        text += '.';
        text.append(m, point);
        routes.check(with_exponent(text, static_cast<int>(rng() % 660) - 330));
    }
    EXPECT_GT(routes.fast_count, routes.count / 2);
}

TEST(FastRoute, AgreesNearTies) {
    std::mt19937_64 rng(12);
    route_check routes;
    route_check ties;
    long expected_ties = 0;
    char buf[64];
    for (int round = 0; round < 150000; ++round) {
        // A six-digit grid midpoint q.5, exactly and nudged in a late digit.
        const std::string q = digits(rng, 6);
        const int exponent = static_cast<int>(rng() % 600) - 300;
        const std::string tie = scientific(q, "5");
        ties.check(with_exponent(tie, exponent));
        // The fast route rounds an exact tie itself from 1e-16 to 1e14, and
        // where doubles are computed with more precision (x87) from 1e6.
        expected_ties += static_cast<long>(exponent >= (FLT_EVAL_METHOD == 0 ? -16 : 6) && exponent <= 14);
        const int zeros = static_cast<int>(rng() % 14);
        routes.check(with_exponent(tie + std::string(zeros, '0') + digits(rng, 1), exponent));
        routes.check(with_exponent(scientific(q, std::string("4").append(zeros, '9') + digits(rng, 1)), exponent));
        // The doubles nearest that midpoint, written with 17, 20 and 25 digits.
        const double v = std::stod(with_exponent(tie, exponent));
        for (const double near : {std::nextafter(v, 0.0), v, std::nextafter(v, INFINITY)}) {
            for (int precision : {16, 19, 24}) {
                std::snprintf(buf, sizeof buf, "%.*e", precision, near);
                routes.check(buf);
            }
        }
    }
    EXPECT_EQ(ties.fast_count, expected_ties);
}

TEST(FastRoute, AgreesOnShortestDoubles) {
    std::mt19937_64 rng(13);
    route_check routes;
    char buf[64];
    for (int round = 0; round < 300000; ++round) {
        const double v = std::bit_cast<double>(rng());
        if (!std::isfinite(v)) continue;
        std::snprintf(buf, sizeof buf, "%.17g", v);
        routes.check(buf);
    }
    EXPECT_GT(routes.fast_count, routes.count / 2);
}

TEST(FastRoute, AgreesOnSpecialShapes) {
    // Each mantissa at every exponent from -330 to 330, with how many of them
    // the fast route takes: those that put the leading digit from 1e-307 to
    // 1e307 (615) for a number it decides on its digits; those that put it
    // from 1e-16 to 1e14 (31), or from 1e6 where doubles are computed with
    // more precision (9, x87), for an exact seven-digit midpoint; none for a
    // number too near a midpoint, or on one with more than fourteen digits.
    constexpr long in_range = 615;
    constexpr long ties = FLT_EVAL_METHOD == 0 ? 31 : 9;
    const std::pair<const char*, long> shapes[] = {
        {"1", in_range},
        {"9.99999", in_range},
        {"9.999995", ties},
        {"9.9999950000000000001", 0},
        {"9.9999949999999999999", 0},
        {"9.99999499999999999999999", 0},
        {"1.000005", ties},
        {"1.0000049999999999", 0},
        {"2.2250738585072014", in_range},
        {"2.2250738585072011", in_range},
        {"1.7976931348623157", in_range},
        {"4.9406564584124654", in_range},
        {"999999.5", ties},
        {"99999949999999999", 0},
        {"999999500000000001", 0},
        {"12345650000000000000000", 0},
        {"1234565", ties},
        {"1234575", ties},
        {"0.0000999999500000001", 0},
    };
    route_check routes;
    for (const auto& [m, expected] : shapes) {
        const long before = routes.fast_count;
        for (int e = -330; e <= 330; ++e) routes.check(with_exponent(m, e));
        EXPECT_EQ(routes.fast_count - before, expected) << m;
    }
    // Numbers of 1 to 25 digits, all well within the range and far from a
    // midpoint: the fast route takes every one.
    const long before = routes.fast_count;
    for (int n = 1; n <= 25; ++n) {
        routes.check(std::string(n, '9'));
        routes.check(std::string("1").append(n, '0'));
        routes.check(std::string("0.").append(n, '0') + "1");
    }
    EXPECT_EQ(routes.fast_count - before, 75);
}

// The fast route declines only what fast_route.h says it leaves to the exact
// route: the eight digits after the sixth 49999999 or 50000000 (an exact tie
// aside), magnitudes outside 1e-307 to 1e308, and zero. Everything else it
// rounds itself, up to the edges of its range.
TEST(FastRoute, DeclinesOnlyNearTiesAndTheEdges) {
    namespace bounds = numecho::fast_route_bounds;
    auto takes = [](const std::string& text) {
        numecho::decimal number, among;
        scan_both(text, number, among);
        const bool fast = numecho::round_to_six_digits(number).has_value();
        EXPECT_EQ(numecho::round_to_six_digits(among).has_value(), fast) << text << " among numbers";
        return fast;
    };
    for (const int e : {bounds::lowest_fast_exponent, -1, 0, 1, bounds::highest_fast_exponent}) {
        for (const char* deciding : {"00000000", "39999999", "49999998", "50000001", "99999999"}) {
            EXPECT_TRUE(takes(with_exponent(std::string("1.23456") + deciding, e))) << deciding << " e" << e;
        }
        EXPECT_FALSE(takes(with_exponent("1.2345649999999999", e))) << e;
        EXPECT_FALSE(takes(with_exponent("1.234565000000001", e))) << e;
    }
    EXPECT_FALSE(takes(with_exponent("1.2345", bounds::lowest_fast_exponent - 1)));
    EXPECT_FALSE(takes(with_exponent("9.9999", bounds::highest_fast_exponent + 1)));
    // An exact tie of fourteen digits, which x87 leaves to the exact route.
    EXPECT_EQ(takes("1.2345650000000"), FLT_EVAL_METHOD == 0);
    EXPECT_FALSE(takes("0"));
}

// Every number that lies exactly on a midpoint of the six-digit grid and that
// the fast route rounds itself: seven significant digits, the last a 5, for
// every exponent from 1e-16 to 1e14. Below 1e6 the side of the double nearest
// it decides, found exactly for each power of ten from 10^1 to 10^22; above,
// the even digit. Each must come out as the exact route has it, and by the
// fast route.
TEST(FastRoute, RoundsEverySevenDigitTie) {
    numecho::decimal number;
    std::fill(std::begin(number.digits), std::end(number.digits), '0');
    number.digit_count = 7;
    namespace bounds = numecho::fast_route_bounds;
    for (int exponent = bounds::lowest_midpoint_exponent; exponent <= bounds::highest_midpoint_exponent; ++exponent) {
        number.exponent = exponent;
        long disagreements = 0;
        long exact_route = 0;
        for (int q = 100000; q <= 999999; ++q) {
            for (int k = 5, rest = q; k >= 0; --k, rest /= 10) number.digits[k] = static_cast<char>('0' + rest % 10);
            number.digits[6] = '5';
            // A tie that the fast route leaves goes by the exact route itself.
            char fast[numecho::line_room];
            const std::optional<std::size_t> n = fast_route_line(number, fast);
            if (!n) {
                ++exact_route;
                continue;
            }
            char exact[numecho::line_room];
            const std::size_t m = numecho::echo_line_exact(number, exact).value_or(0);
            disagreements += static_cast<long>(std::string_view(fast, *n) != std::string_view(exact, m));
        }
        EXPECT_EQ(disagreements, 0) << "exponent " << exponent;
        // Where doubles are computed with more precision, the side of the
        // nearest double may be left to the exact route.
        if (FLT_EVAL_METHOD == 0 || exponent >= bounds::staying_digits) {
            EXPECT_EQ(exact_route, 0) << "exponent " << exponent;
        }
    }
}

}  // namespace
