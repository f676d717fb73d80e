#include "number_scanner.h"

#include <cstdint>
#include <cstring>

#include "character_classes.h"
#include "token_scan.h"

namespace numecho {
namespace {

// Space, tab, line feed, vertical tab, form feed and carriage return, as a
// set of bits indexed by the character.
constexpr std::uint64_t space_set = std::uint64_t{1} << ' ' | std::uint64_t{1} << '\t' | std::uint64_t{1} << '\n' |
                                    std::uint64_t{1} << '\v' | std::uint64_t{1} << '\f' | std::uint64_t{1} << '\r';
static_assert(space_set == 0x100003E00);
bool is_space(int c) { return static_cast<unsigned>(c) <= ' ' && (space_set >> c & 1) != 0; }

bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10; }

// Exponent digits beyond this value no longer change the outcome: the digit
// counters that offset the exponent count characters of the file and stay far
// below it, so the sum cannot overflow and the value is surely out of range or
// zero.
constexpr std::int64_t exponent_cap = INT64_C(100000000000000000);

}  // namespace

std::size_t number_scanner::refill() {
    if (at_end_ || failed_) return 0;
    const std::optional<std::size_t> read = source_.read(buf_, buffer_size);
    if (!read || *read == 0) {
        (read ? at_end_ : failed_) = true;
        return 0;
    }
    const std::size_t n = *read;
    // The token scan and the class map read past what was read: set those
    // bytes, so that none they read is left unset. Only these: touching the
    // whole buffer would cost a start-up on a small file a page fault for
    // each of its pages.
    std::memset(buf_ + n, 0, read_ahead);
    // The first of them is of no class and above the space, so that the token
    // scan never takes a token that meets the end: the next read may go on
    // with it.
    buf_[n] = sentinel;
    classes_.build(buf_, n);
    return n;
}

scan_status number_scanner::next(decimal& out) {
    // The common case first, in a small function of its own: a short number
    // after white space, wholly in the buffer.
    std::size_t q = pos_;
    for (; q != end_; ++q) {
        if (!is_space(static_cast<unsigned char>(buf_[q]))) {
            if (const std::size_t taken = scan_token(buf_ + q, classes_.at(q), out)) {
                pos_ = q + taken;
                return scan_status::number;
            }
            break;
        }
    }
    pos_ = q;
    return next_in_general(out);
}

scan_status number_scanner::next_in_general(decimal& out) {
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
        // Once stopped, no text is left for next() to scan, so that every
        // later read comes here.
        end_ = stopped_ ? pos_ : static_cast<std::size_t>(end - buf_);
        return status;
    };

    int c = peek();
    while (is_space(c)) {
        ++p;
        c = peek();
    }
    if (c < 0) return finish(failed_ ? scan_status::read_error : scan_status::end);

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++p;
        c = peek();
    }

    std::int64_t count = 0;  // significant digits so far
    bool digits_inexact = false;
    auto take = [&](int d) {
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
    out.digit_count = count;
    std::memset(out.digits + out.kept_digits(), '0', decimal::zero_fill);
    out.digits_inexact = digits_inexact;
    out.exponent = (integer_digits > 0 ? integer_digits - 1 : -(leading_zeros + 1)) + exponent;
    return finish(scan_status::number);
}

}  // namespace numecho
