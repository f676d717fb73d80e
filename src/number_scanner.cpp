#include "number_scanner.h"

#include <bit>
#include <cstdint>

#include "digit_runs.h"
#include "powers_of_ten.h"

namespace numecho {
namespace {

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10; }

// Exponent digits beyond this value no longer change the outcome: the digit
// counters that offset the exponent count characters of the file and stay far
// below it, so the sum cannot overflow and the value is surely out of range or
// zero.
constexpr std::int64_t exponent_cap = INT64_C(100000000000000000);

// How many characters the scanner must have in its buffer, from the start of
// a number, to try scan_short_number on it: every load it makes stays inside.
constexpr std::ptrdiff_t short_number_window = 64;

// The value of the run of n (0 to 19) digits at p. Reads 8 characters at a
// time, which may go past the run.
std::uint64_t run_value(const char* p, int n) {
    std::uint64_t value = 0;
    for (; n >= 8; n -= 8, p += 8) value = value * 100000000 + digits_value(load8(p), 8);
    if (n > 0) value = value * powers_of_ten[n] + digits_value(load8(p), n);
    return value;
}

// The length of the run of digits at p, counted up to 24: longer runs are not
// short numbers anyway.
int run_length(const char* p) {
    int n = leading_digits(load8(p));
    if (n == 8) {
        n += leading_digits(load8(p + 8));
        if (n == 16) n += leading_digits(load8(p + 16));
    }
    return n;
}

// Scans the common number: at most 19 digits in all, and an exponent of at
// most four digits, lying wholly in memory that may be read for
// short_number_window characters from p. Returns the character after it, or
// nullptr, having changed nothing that matters, when the text is anything else
// (too many digits, no digit, an e with no exponent digits): the general scan
// then takes it from p.
const char* scan_short_number(const char* p, decimal& out) {
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const int integer_length = run_length(p);
    const char* integer = p;
    p += integer_length;
    int fraction_length = 0;
    const char* fraction = p + 1;
    if (*p == '.') {
        fraction_length = run_length(fraction);
        p = fraction + fraction_length;
    }
    if (integer_length + fraction_length > decimal::mantissa_digits || integer_length + fraction_length == 0) {
        return nullptr;
    }
    int exponent = 0;
    if ((*p | 0x20) == 'e') {
        const bool exponent_negative = p[1] == '-';
        const char* digits = p + 1 + (exponent_negative || p[1] == '+');
        const int length = leading_digits(load8(digits));
        if (length == 0 || length > 4) return nullptr;
        exponent = static_cast<int>(digits_value(load8(digits), length));
        if (exponent_negative) exponent = -exponent;
        p = digits + length;
    }

    const std::uint64_t mantissa =
        run_value(integer, integer_length) * powers_of_ten[fraction_length] + run_value(fraction, fraction_length);
    // Significant digits: those of the mantissa, whose leading zeros the
    // integer dropped and whose trailing zeros it kept.
    int count = 0;
    if (mantissa != 0) {
        const int guess = std::bit_width(mantissa) * 1233 >> 12;  // about log10(2) per bit
        count = guess + (mantissa >= powers_of_ten[guess]);
    }
    out.negative = negative;
    out.mantissa = mantissa;
    out.digit_count = count;
    out.mantissa_inexact = false;
    out.digits_inexact = false;
    out.exponent = count - 1 - fraction_length + exponent;
    return p;
}

}  // namespace

std::size_t number_scanner::refill() {
    if (at_end_ || failed_) return 0;
    const long n = source_.read(buf_, buffer_size);
    if (n <= 0) {
        (n == 0 ? at_end_ : failed_) = true;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

scan_status number_scanner::next(decimal& out) {
    if (stopped_) return scan_status::not_a_number;

    // The cursor lives in locals while a number is scanned, so that the
    // digits stored into out need not be assumed to move it.
    const char* p = buf_ + pos_;
    const char* end = buf_ + end_;
    // The character at the cursor as 0..255, or -1 at the end of the input or
    // after a read error; refills the buffer when it is used up.
    auto peek = [&]() -> int {
        if (p == end) {
            const std::size_t n = refill();
            if (n == 0) return -1;
            p = buf_;
            end = buf_ + n;
        }
        return static_cast<unsigned char>(*p);
    };
    auto finish = [&](scan_status status) {
        pos_ = static_cast<std::size_t>(p - buf_);
        end_ = static_cast<std::size_t>(end - buf_);
        return status;
    };

    int c = peek();
    while (is_space(c)) {
        ++p;
        c = peek();
    }
    if (c < 0) return finish(failed_ ? scan_status::read_error : scan_status::end);
    if (end - p >= short_number_window) {
        if (const char* after = scan_short_number(p, out)) {
            p = after;
            return finish(scan_status::number);
        }
    }

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++p;
        c = peek();
    }

    std::uint64_t mantissa = 0;
    std::int64_t count = 0;  // significant digits so far
    bool mantissa_inexact = false;
    bool digits_inexact = false;
    auto take = [&](int d) {
        if (count < decimal::mantissa_digits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(d - '0');
        } else if (d != '0') {
            mantissa_inexact = true;
        }
        if (count < decimal::max_digits) {
            out.digits[count] = static_cast<char>(d);
        } else if (d != '0') {
            digits_inexact = true;
        }
        ++count;
    };

    bool any_digit = false;
    std::int64_t integer_digits = 0;  // significant digits before the full stop
    std::int64_t leading_zeros = 0;   // zeros after the full stop, before the first significant digit
    while (is_digit(c)) {
        any_digit = true;
        if (c != '0' || count != 0) {
            take(c);
            ++integer_digits;
        }
        ++p;
        c = peek();
    }
    if (c == '.') {
        ++p;
        c = peek();
        while (is_digit(c)) {
            any_digit = true;
            if (c != '0' || count != 0) {
                take(c);
            } else {
                ++leading_zeros;
            }
            ++p;
            c = peek();
        }
    }
    if (!any_digit) {
        if (failed_) return finish(scan_status::read_error);
        stopped_ = true;
        return finish(scan_status::not_a_number);
    }

    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        ++p;
        c = peek();
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            ++p;
            c = peek();
        }
        if (!is_digit(c)) {
            // The number ends before the e; what follows cannot start a number.
            stopped_ = true;
        }
        while (is_digit(c)) {
            if (exponent < exponent_cap) exponent = exponent * 10 + (c - '0');
            ++p;
            c = peek();
        }
        if (exponent_negative) exponent = -exponent;
    }
    // A read error before the character after the number arrived may have cut it.
    if (failed_) return finish(scan_status::read_error);

    out.negative = negative;
    out.mantissa = mantissa;
    out.digit_count = count;
    out.mantissa_inexact = mantissa_inexact;
    out.digits_inexact = digits_inexact;
    out.exponent = (integer_digits > 0 ? integer_digits - 1 : -(leading_zeros + 1)) + exponent;
    return finish(scan_status::number);
}

}  // namespace numecho
