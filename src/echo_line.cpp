#include "echo_line.h"

#include "to_double.h"

namespace numecho {

std::size_t echo_line(const decimal& number, char* out) {
    double value = 0;
    if (!to_double(number, value)) return 0;
    const std::size_t n = format_general(value, out);
    out[n] = '\n';
    return n + 1;
}

}  // namespace numecho
