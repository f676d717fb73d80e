#include "decimal_rounding.h"

#include "digit_runs.h"

namespace numecho {

bool round_to_six_digits(const decimal& number, six_digits& out) {
    if (number.is_zero() || number.exponent < -307 || number.exponent > 307) return false;

    // The first fourteen significant digits, zeros past the last: six that
    // stay, then eight that decide, read in the order of their value. The
    // loads match the scanner's eight-byte stores, so that each is served
    // straight from its store.
    const std::uint64_t first = load8(number.digits);
    const std::uint64_t next = byte_swap(first >> 48 | load8(number.digits + 8) << 16);
    constexpr std::uint64_t half = byte_swap(0x3030303030303035);  // "50000000"
    constexpr std::uint64_t below_half = byte_swap(0x3939393939393934);  // "49999999"
    const std::uint64_t digits = first & 0x0000FFFFFFFFFFFF;
    // Rounding up adds one to the sixth digit, chosen by arithmetic since a
    // branch on it would go either way at random.
    std::uint64_t up = next > half;
    if (next == half || next == below_half) [[unlikely]] {  // too near the midpoint
        // Save for an integer that lies exactly on it, below 2^53, which a
        // double holds exactly: that rounds to the even sixth digit.
        if (next != half || number.digit_count > 14 || number.exponent < 6 || number.exponent > 14) return false;
        up = (digits >> 40) & 1;  // the sixth digit is odd
    }
    out.exponent = static_cast<int>(number.exponent);
    // Only a nine in the sixth digit carries further, which is rare enough
    // for a branch.
    out.digits = digits + (up << 40);
    if ((out.digits >> 40) == '9' + 1) [[unlikely]] {
        // As an integer whose lowest byte is the last digit, with each byte
        // 0xF6 more than the digit's value, a nine is 0xFF and the carry of
        // adding one runs through the nines, which wrap to 0, as it would
        // through binary ones.
        const std::uint64_t lifted = byte_swap(digits << 16) + 0x0000C6C6C6C6C6C6 + 1;
        if (lifted >> 48 != 0) {  // six nines: the carry makes a new leading digit
            out.digits = 0x303030303031;  // "100000"
            ++out.exponent;
            return true;
        }
        // Back to characters: the bytes that wrapped are 0, the others still
        // hold their 0xF6. No byte carries into the next.
        const std::uint64_t unwrapped = (lifted >> 7) & 0x0000010101010101;
        out.digits = byte_swap(lifted + 0x0000303030303030 - unwrapped * 0xF6) >> 16;
    }
    return true;
}

}  // namespace numecho
