#include "fast_route.h"

#include <array>
#include <bit>
#include <cfloat>
#include <limits>

#include "contract.h"
#include "fast_route_bounds.h"
#include "word_ops.h"

namespace numecho {
namespace {

using namespace fast_route_bounds;

// An unsigned 128-bit integer, as two words.
struct wide {
    std::uint64_t high;
    std::uint64_t low;
    friend constexpr bool operator<(const wide& a, const wide& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

// a * b in full, from the four products of their 32-bit halves (D. E. Knuth,
// The Art of Computer Programming, vol. 2, 3rd ed., section 4.3.1).
constexpr wide product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & 0xFFFFFFFF, a_high = a >> 32, b_low = b & 0xFFFFFFFF, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low, low_high = a_low * b_high, high_low = a_high * b_low;
    const std::uint64_t middle = (low_low >> 32) + (low_high & 0xFFFFFFFF) + (high_low & 0xFFFFFFFF);
    return {a_high * b_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            middle << 32 | (low_low & 0xFFFFFFFF)};
}

// a * 2^s, for s from 1 to 127 and a product below 2^128.
constexpr wide shifted(std::uint64_t a, int s) {
    NUMECHO_ASSERT(s >= 1 && s <= 127);
    NUMECHO_ASSERT(s <= 64 || a >> (128 - s) == 0);
    return s >= 64 ? wide{a << (s - 64), 0} : wide{a >> (64 - s), a << s};
}

// Which side of m / 10^j the double nearest it lies, for m below 10^7 and j
// from 1 to 22: 1 above, -1 below, 0 when the double is m / 10^j itself.
int side_of_nearest_double(std::uint64_t m, int j) {
    NUMECHO_ASSERT(m < 10000000 && j >= 1 && j <= greatest_exact_power);
    static constexpr auto powers = [] {
        std::array<double, greatest_exact_power + 1> p{};
        double x = 1;
        for (double& power : p) power = x, x *= 10;  // exact up to 10^22
        return p;
    }();
    static constexpr auto fives = [] {
        std::array<std::uint64_t, greatest_exact_power + 1> f{};
        std::uint64_t x = 1;
        for (std::uint64_t& five : f) five = x, x *= 5;
        return f;
    }();
    // Both are exact, so the division rounds once, to the nearest double:
    // v = significand * 2^q, a normal double, since m / 10^j is above 1e-17.
    const double v = static_cast<double>(m) / powers[static_cast<std::size_t>(j)];
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << fraction_bits) - 1)) | std::uint64_t{1}
                                                                                               << fraction_bits;
    const int q = static_cast<int>(bits >> fraction_bits) - exponent_bias - fraction_bits;
    // v * 10^j against m, as significand * 5^j against m * 2^-(q + j), within
    // 128 bits as fast_route_bounds.h bounds them. Comparing the candidate
    // double with the decimal in exact integers is Clinger's test (the paper
    // cited in fast_route_bounds.h).
    const wide above = product(significand, fives[static_cast<std::size_t>(j)]);
    const wide exact = shifted(m, -(q + j));
    return exact < above ? 1 : above < exact ? -1 : 0;
}

}  // namespace

std::optional<six_digits> round_to_six_digits(const decimal& number) {
    if (number.is_zero() || number.exponent < lowest_fast_exponent || number.exponent > highest_fast_exponent) {
        return std::nullopt;
    }
    NUMECHO_ASSERT(number.digits[0] >= '1' && number.digits[0] <= '9');

    // The first fourteen significant digits, zeros past the last: six that
    // stay, then eight that decide, read in the order of their value. Both
    // loads lie within the scanner's sixteen-character store, which serves
    // them straight.
    const std::uint64_t first = load8(number.digits);
    const std::uint64_t next = byte_swap(load8(number.digits + staying_digits));
    constexpr std::uint64_t half = byte_swap(0x3030303030303035);        // "50000000"
    constexpr std::uint64_t below_half = byte_swap(0x3939393939393934);  // "49999999"
    const std::uint64_t digits = first & 0x0000FFFFFFFFFFFF;
    // Rounding up adds one to the sixth digit, chosen by arithmetic since a
    // branch on it would go either way at random.
    auto up = static_cast<std::uint64_t>(next > half);
    // The two are next to each other in the order of such words, which is
    // the order of the digits' values, so one comparison finds both.
    if (next - below_half <= half - below_half) [[unlikely]] {  // too near the midpoint
        // Save for a number that lies exactly on it, seven significant digits
        // m, the last a 5, which step 5 of the argument (fast_route_bounds.h)
        // decides.
        const int e = static_cast<int>(number.exponent);
        if (next != half || number.digit_count > read_digits || e < lowest_midpoint_exponent ||
            e > highest_midpoint_exponent) {
            return std::nullopt;
        }
        const std::uint64_t odd = (digits >> 40) & 1;  // the sixth digit
        if (e >= staying_digits) {
            up = odd;
        } else if constexpr (FLT_EVAL_METHOD == 0) {
            static_assert(std::numeric_limits<double>::is_iec559);
            std::uint64_t m = 0;
            for (int k = 0; k <= staying_digits; ++k) m = m * 10 + static_cast<std::uint64_t>(number.digits[k] - '0');
            const int side = side_of_nearest_double(m, staying_digits - e);
            up = static_cast<std::uint64_t>(side > 0 || (side == 0 && odd != 0));
        } else {
            // Doubles computed with more precision (x87) would round twice:
            // the exact route decides. The branch above is compiled all the
            // same, so that every build checks it.
            return std::nullopt;
        }
    }
    six_digits out{digits + (up << 40), static_cast<int>(number.exponent)};
    // Only a nine in the sixth digit carries further, which is rare enough
    // for a branch.
    if ((out.digits >> 40) == '9' + 1) [[unlikely]] {
        // As an integer whose lowest byte is the last digit, with each byte
        // 0xF6 more than the digit's value, a nine is 0xFF and the carry of
        // adding one runs through the nines, which wrap to 0, as it would
        // through binary ones.
        const std::uint64_t lifted = byte_swap(digits << 16) + 0x0000C6C6C6C6C6C6 + 1;
        if (lifted >> 48 != 0) {          // six nines: the carry makes a new leading digit
            out.digits = 0x303030303031;  // "100000"
            ++out.exponent;
            return out;
        }
        // Back to characters: the bytes that wrapped are 0, the others still
        // hold their 0xF6. No byte carries into the next.
        const std::uint64_t unwrapped = (lifted >> 7) & 0x0000010101010101;
        out.digits = byte_swap(lifted + 0x0000303030303030 - unwrapped * 0xF6) >> 16;
    }
    return out;
}

}  // namespace numecho
