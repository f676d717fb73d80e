/*
 * Builds the text from one generator with a fixed seed: each line draws its kind, then its sign,
 * then its digits, so adding, dropping or reordering a draw changes the lines that follow.
 */
#include "corpus.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <random>

namespace {

void append_digits(std::string& out, std::mt19937_64& rng, int count, bool nonzero_first) {
    for (int k = 0; k < count; ++k) {
        // Forcing 1 to 9 applies to the first digit alone; decimals pass false and may start with
        // zeros, as in 3.007.
        const unsigned d = k == 0 && nonzero_first ? 1 + rng() % 9 : rng() % 10;
        out += static_cast<char>('0' + d);
    }
}

}  // namespace

std::string make_corpus(long count) {
    std::mt19937_64 rng(20261220);
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 16);
    char buf[64];
    for (long n = 0; n < count; ++n) {
        const unsigned kind = rng() % 10;
        if (rng() % 2) out += '-';
        if (kind < 3) {  // integer
            append_digits(out, rng, 1 + static_cast<int>(rng() % 10), true);
        } else if (kind < 6) {  // fixed-point
            append_digits(out, rng, 1 + static_cast<int>(rng() % 7), true);
            const int decimals = static_cast<int>(rng() % 9);
            if (decimals > 0) {
                out += '.';
                append_digits(out, rng, decimals, false);
            }
        } else if (kind < 9) {  // scientific
            const int digits = 1 + static_cast<int>(rng() % 17);
            append_digits(out, rng, 1, true);
            if (digits > 1) {
                out += '.';
                append_digits(out, rng, digits - 1, false);
            }
            out += 'e';
            out += std::to_string(static_cast<int>(rng() % 601) - 300);
        } else {  // 17 significant digits that round-trip a double
            double v;
            do {
                // The shift clears the sign bit, since the sign is already written; zeros,
                // subnormals, infinities and NaNs are drawn again.
                v = std::bit_cast<double>(rng() >> 1);
            } while (!std::isnormal(v));
            // Precision 16 counts the digits after the point, which makes 17 in all.
            out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16).ptr);
        }
        out += '\n';
    }
    return out;
}
