#include "echo_line.h"

#include "exact_route.h"
#include "fast_route.h"

namespace numecho {

std::size_t echo_line(const decimal& number, char* out) {
    six_digits rounded;
    if (!round_to_six_digits(number, rounded)) return echo_line_exact(number, out);
    return format_six_digits(number.negative, rounded.digits, rounded.exponent, out) + 1;  // with its line feed
}

std::size_t echo_line_exact(const decimal& number, char* out) {
    double value = 0;
    if (!to_double(number, value)) return 0;
    const std::size_t n = format_general(value, out);
    out[n] = '\n';
    return n + 1;
}

}  // namespace numecho
