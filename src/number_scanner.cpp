#include "number_scanner.h"

#include <cstdint>

namespace numecho {
namespace {

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Exponent digits beyond this value no longer change the outcome: the digit
// counters that offset the exponent count characters of the file and stay far
// below it, so the sum cannot overflow and the value is surely out of range or
// zero.
constexpr std::int64_t exponent_cap = INT64_C(100000000000000000);

}  // namespace

bool number_scanner::refill() {
    if (at_end_ || failed_) return false;
    const long n = source_.read(buf_, buffer_size);
    if (n <= 0) {
        (n == 0 ? at_end_ : failed_) = true;
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
}

scan_status number_scanner::next(decimal& out) {
    if (stopped_) return scan_status::not_a_number;
    int c = peek();
    while (is_space(c)) {
        ++pos_;
        c = peek();
    }
    if (c < 0) return failed_ ? scan_status::read_error : scan_status::end;

    out.negative = false;
    out.mantissa = 0;
    out.digit_count = 0;
    out.mantissa_inexact = false;
    out.digits_inexact = false;
    if (c == '+' || c == '-') {
        out.negative = c == '-';
        ++pos_;
        c = peek();
    }

    bool any_digit = false;
    std::int64_t integer_digits = 0;  // significant digits before the full stop
    std::int64_t leading_zeros = 0;   // zeros after the full stop, before the first significant digit
    auto take = [&out](int d) {
        const std::int64_t n = out.digit_count++;
        if (n < decimal::mantissa_digits) {
            out.mantissa = out.mantissa * 10 + static_cast<unsigned>(d - '0');
        } else if (d != '0') {
            out.mantissa_inexact = true;
        }
        if (n < decimal::max_digits) {
            out.digits[n] = static_cast<char>(d);
        } else if (d != '0') {
            out.digits_inexact = true;
        }
    };

    while (is_digit(c)) {
        any_digit = true;
        if (c != '0' || out.digit_count != 0) {
            take(c);
            ++integer_digits;
        }
        ++pos_;
        c = peek();
    }
    if (c == '.') {
        ++pos_;
        c = peek();
        while (is_digit(c)) {
            any_digit = true;
            if (c != '0' || out.digit_count != 0) {
                take(c);
            } else {
                ++leading_zeros;
            }
            ++pos_;
            c = peek();
        }
    }
    if (!any_digit) {
        if (failed_) return scan_status::read_error;
        stopped_ = true;
        return scan_status::not_a_number;
    }

    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        ++pos_;
        c = peek();
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            ++pos_;
            c = peek();
        }
        if (!is_digit(c)) {
            // The number ends before the e; what follows cannot start a number.
            stopped_ = true;
        }
        while (is_digit(c)) {
            if (exponent < exponent_cap) exponent = exponent * 10 + (c - '0');
            ++pos_;
            c = peek();
        }
        if (exponent_negative) exponent = -exponent;
    }
    // A read error before the character after the number arrived may have cut it.
    if (failed_) return scan_status::read_error;

    out.exponent = (integer_digits > 0 ? integer_digits - 1 : -(leading_zeros + 1)) + exponent;
    return scan_status::number;
}

}  // namespace numecho
