#include "exact_route.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <version>

#include "contract.h"

// The standard library's floating-point from_chars reads the text where it
// has one and can be trusted. On 32-bit x86 it cannot: the runtime there is
// built for x87 arithmetic, and its path for short numbers multiplies in
// 80-bit precision and then rounds again to double, which gives the wrong
// double for some exact midpoints (4.845975e24, say), whatever flags this file
// is compiled with. The same goes for any target whose arithmetic on doubles
// is wider than double. The C library's strtod reads them exactly.
#if defined(__cpp_lib_to_chars) && FLT_EVAL_METHOD == 0 && !defined(__i386__) && !defined(_M_IX86)
#define NUMECHO_READ_WITH_FROM_CHARS 1
#else
#define NUMECHO_READ_WITH_FROM_CHARS 0
#endif

namespace numecho {
namespace {

// The double nearest the magnitude written in [text, end), which is
// "d.ddd...e<exponent>" between 10^-400 and 10^400, and is followed by a
// NUL. Nothing when it is beyond the largest finite double.
std::optional<double> nearest_double(const char* text, const char* end, const decimal& number) {
#if NUMECHO_READ_WITH_FROM_CHARS
    double result = 0;
    const auto error = std::from_chars(text, end, result).ec;
    if (error == std::errc::result_out_of_range) {
        // Overflow and underflow to zero both come this way, and the result
        // is not set: the number's magnitude tells them apart.
        if (number.exponent > 0) return std::nullopt;
        result = 0.0;
    }
    return result;
#else
    // strtod reads the same text (where there is no floating-point
    // from_chars, too), in the classic notation since numecho never changes
    // the C locale. Libraries differ in when they report ERANGE, so the
    // result alone decides: only an overflow gives an infinity.
    (void)end;
    (void)number;
    const double result = std::strtod(text, nullptr);
    if (std::isinf(result)) return std::nullopt;
    return result;
#endif
}

}  // namespace

std::optional<double> to_double(const decimal& number) {
    if (number.is_zero()) return number.negative ? -0.0 : 0.0;
    // Every finite non-zero double lies between 10^-324 and 10^309; past a
    // margin around that, the kept digits cannot matter.
    if (number.exponent > 400) return std::nullopt;
    if (number.exponent < -400) return number.negative ? -0.0 : 0.0;

    // Write the magnitude back as bounded text: "d.ddd...e<exponent>". When
    // non-zero digits were dropped after the kept ones, a final 1 stands for
    // them: no double, nor any midpoint between two doubles, needs as many
    // digits as are kept, so the text rounds exactly as the whole number does.
    // The sign goes on the double read: rounding to nearest is the same on
    // either side of zero, and wasi-libc's strtod reads some negative texts
    // just above half the smallest subnormal (-2.4703282292062328e-324) as
    // +0, where it reads the same text without its sign as that subnormal.
    char text[decimal::max_digits + 32];
    char* p = text;
    const int kept = number.kept_digits();
    *p++ = number.digits[0];
    *p++ = '.';
    std::memcpy(p, number.digits + 1, static_cast<std::size_t>(kept - 1));
    p += kept - 1;
    if (number.digits_inexact) *p++ = '1';
    *p++ = 'e';
    const auto exponent_end = std::to_chars(p, text + sizeof text, static_cast<int>(number.exponent)).ptr;
    NUMECHO_ASSERT(exponent_end < text + sizeof text);

    *exponent_end = '\0';
    const std::optional<double> magnitude = nearest_double(text, exponent_end, number);
    if (!magnitude) return std::nullopt;
    return number.negative ? -*magnitude : *magnitude;
}

std::size_t format_general(double value, char* out) {
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    const std::to_chars_result written = std::to_chars(out, out + general_room, value, std::chars_format::general, 6);
    NUMECHO_ASSERT(written.ec == std::errc{});
    return static_cast<std::size_t>(written.ptr - out);
}

line_length echo_line_exact(const decimal& number, char* out) {
    const std::optional<double> value = to_double(number);
    if (!value) return std::nullopt;
    const std::size_t n = format_general(*value, out);
    out[n] = '\n';
    return n + 1;
}

}  // namespace numecho
