// The exact route. Conversion of scanned numbers to doubles: checked against
// the C library's conversion of the full text on random and long inputs, and,
// with no library's conversion at all, by exact integer arithmetic on
// midpoints between doubles and on short numbers, where a conversion that
// rounds twice (x87) or a long double no wider than double shows. Then the
// general notation of a double, checked against the C library's "%.6g".

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exact_route.h"
#include "general_notation.h"
#include "scan_both.h"

namespace {

// Scans text as one number, by both scans, and converts it; nothing when out
// of range.
std::optional<double> convert(const std::string& text) {
    numecho::decimal alone, among;
    scan_both(text, alone, among);
    const std::optional<double> value = numecho::to_double(alone);
    const std::optional<double> value_among = numecho::to_double(among);
    EXPECT_EQ(value.has_value(), value_among.has_value()) << text;
    if (value && value_among) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*value_among)) << text;
    }
    return value;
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

// A natural number in base 10^9, lowest limb first: enough arithmetic to
// write a double's exact decimal value and to compare a decimal number with
// one exactly.
class natural {
public:
    explicit natural(std::uint64_t n) {
        do limbs_.push_back(static_cast<std::uint32_t>(n % base)), n /= base;
        while (n != 0);
    }
    // Multiplies by f^n, taking f^k at a time with f^k below 2^32.
    natural& times_power(std::uint32_t f, int n) {
        std::uint32_t step = 1;
        for (; n > 0; --n) {
            step *= f;
            if (n == 1 || std::uint64_t{step} * f > UINT32_MAX) times(step), step = 1;
        }
        return *this;
    }
    std::string decimal() const {
        std::string text = std::to_string(limbs_.back());
        for (std::size_t k = limbs_.size() - 1; k-- > 0;) {
            const std::string limb = std::to_string(limbs_[k]);
            text += std::string(9 - limb.size(), '0') + limb;
        }
        return text;
    }
    friend int compare(const natural& a, const natural& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t k = a.limbs_.size(); k-- > 0;) {
            if (a.limbs_[k] != b.limbs_[k]) return a.limbs_[k] < b.limbs_[k] ? -1 : 1;
        }
        return 0;
    }

private:
    static constexpr std::uint32_t base = 1000000000;
    void times(std::uint32_t f) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t x = std::uint64_t{limb} * f + carry;
            limb = static_cast<std::uint32_t>(x % base);
            carry = x / base;
        }
        while (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry % base)), carry /= base;
    }
    std::vector<std::uint32_t> limbs_;
};

// a * 10^i against b * 2^j: -1, 0 or 1.
int compare_scaled(natural a, int i, natural b, int j) {
    if (i >= 0) {
        a.times_power(5, i);
    } else {
        b.times_power(5, -i);
    }
    if (i >= j) {
        a.times_power(2, i - j);
    } else {
        b.times_power(2, j - i);
    }
    return compare(a, b);
}

// A positive finite double as significand * 2^exponent.
struct binary {
    std::uint64_t significand;
    int exponent;
};

binary parts(double d) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, biased - 1075};
}

// Whether v is the double nearest n * 10^i, ties to even, by exact arithmetic.
bool is_nearest(std::uint64_t n, int i, double v) {
    if (!(v > 0) || !std::isfinite(v)) return false;
    const auto [s, q] = parts(v);
    const bool even = s % 2 == 0;
    // The midpoints with the doubles either side; the one below is nearer
    // where v is a power of two above the subnormals.
    const int above = compare_scaled(natural(n), i, natural(2 * s + 1), q - 1);
    const int below = s == std::uint64_t{1} << 52 && q > -1074
                          ? compare_scaled(natural(n), i, natural(4 * s - 1), q - 2)
                          : compare_scaled(natural(n), i, natural(2 * s - 1), q - 1);
    return (above < 0 || (above == 0 && even)) && (below > 0 || (below == 0 && even));
}

// The exact decimal value of s * 2^q, as "d.ddd...e<exponent>" with no
// trailing zeros.
std::string exact_text(std::uint64_t s, int q) {
    natural n(s);
    int exponent = 0;
    if (q >= 0) {
        n.times_power(2, q);
    } else {
        n.times_power(5, -q);
        exponent = q;
    }
    std::string digits = n.decimal();
    exponent += static_cast<int>(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

double converted(const std::string& text) {
    const std::optional<double> value = convert(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(0.0);
}

// The exact midpoint between a double and the next one up, which goes to the
// one with the even significand, and texts just above and just below it, far
// past the kept digits, which go to the nearer one.
TEST(ToDouble, MidpointsRoundAsTheirWholeText) {
    std::mt19937_64 rng(2);
    for (int round = 0; round < 3000; ++round) {
        double d = 0;
        do {
            d = std::bit_cast<double>(rng() >> 1);
        } while (!std::isfinite(d) || d == 0 || std::isinf(std::nextafter(d, INFINITY)));
        if (round % 3 == 0) d = std::bit_cast<double>(rng() % (UINT64_C(1) << 52) + 1);  // subnormal
        const double up = std::nextafter(d, INFINITY);
        const auto [s, q] = parts(d);
        const std::string exact = exact_text(2 * s + 1, q - 1);
        const std::size_t e = exact.find('e');
        const std::string mantissa = exact.substr(0, e), exponent = exact.substr(e);

        EXPECT_EQ(converted(exact), s % 2 == 0 ? d : up) << exact;
        EXPECT_EQ(converted(mantissa + std::string(900, '0') + "1" + exponent), up) << exact;
        // Lower the last digit by one and follow it with nines.
        std::string below = mantissa;
        --below[below.find_last_not_of('.')];
        EXPECT_EQ(converted(below + std::string(900, '9') + exponent), d) << exact;
    }
}

// Numbers of up to twenty digits, with exponents that keep them short
// enough for a library to multiply them out in floating point: exact
// midpoints of the six-digit grid (seven digits, the last a 5), where the
// side of the nearest double decides how the echo rounds, and random ones.
TEST(ToDouble, ShortNumbersGiveTheNearestDouble) {
    struct short_number {
        std::uint64_t n;
        int i;
    };
    // Midpoints that an x87 library rounds twice to the wrong double.
    std::vector<short_number> numbers = {{4845975, 18}, {1031115, 22}, {1063265, 31}};
    std::mt19937_64 rng(3);
    for (int round = 0; round < 20000; ++round) {
        const int i = static_cast<int>(rng() % 80) - 40;
        if (round % 2 == 0) {
            numbers.push_back({(100000 + rng() % 900000) * 10 + 5, i});
        } else {
            numbers.push_back({rng() >> (rng() % 64), i});
        }
    }
    for (const auto& [n, i] : numbers) {
        if (n == 0) continue;
        const std::string text = std::to_string(n) + "e" + std::to_string(i);
        EXPECT_TRUE(is_nearest(n, i, converted(text))) << text;
    }
}

TEST(ToDouble, EdgesOfTheRange) {
    for (const char* text : {"1.7976931348623157e308", "1.7976931348623158e308", "1.797693134862315807e308",
                             "1.7976931348623159e308", "2.2250738585072011e-308", "2.2250738585072014e-308",
                             "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-400",
                             "1e400", "9007199254740993", "9007199254740993.0000000000000000000001"}) {
        expect_same_as_strtod(text);
    }
}

// Just either side of a half and at one and a half of the smallest
// subnormal, with either sign, against written doubles: a C library can read
// a negative text otherwise than the same text without its sign (wasi-libc
// reads -2.4703282292062328e-324 as +0).
TEST(ToDouble, HalfTheSmallestSubnormalWithEitherSign) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"2.4703282292062328e-324", 0x1p-1074}, {"-2.4703282292062328e-324", -0x1p-1074},
        {"2.4703282292062327e-324", 0.0},       {"-2.4703282292062327e-324", -0.0},
        {"7.4109846876186982e-324", 0x1p-1073}, {"-7.4109846876186982e-324", -0x1p-1073},
    };
    for (const auto& c : cases) {
        const std::optional<double> value = convert(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(c.expected)) << c.text;
    }
}

std::string general(double value) {
    char out[numecho::general_room];
    return std::string(out, numecho::format_general(value, out));
}

TEST(FormatGeneral, Table) {
    for (const auto& [value, expected] : general_notation_table) {
        EXPECT_EQ(general(value), expected) << value;
    }
}

TEST(FormatGeneral, RandomDoublesAgreeWithPrintf) { expect_random_doubles_as_printf(general); }

}  // namespace
