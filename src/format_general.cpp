/*
 * Writes a double as six-digit text with std::to_chars, adding no NUL.
 */
#include "format_general.h"

#include <charconv>
#include <system_error>

#include "contract.h"

namespace numecho {

std::size_t format_general(double value, char* out) {
    // Negative zero compares equal too, and to_chars would write it "-0".
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    const std::to_chars_result written = std::to_chars(out, out + general_room, value, std::chars_format::general, 6);
    NUMECHO_ASSERT(written.ec == std::errc{});
    return static_cast<std::size_t>(written.ptr - out);
}

}  // namespace numecho
