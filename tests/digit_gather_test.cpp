// The copy of a short number's digits with the full stop taken out, by each
// way the build has, held to the same copy made a character at a time.

#include <gtest/gtest.h>

#include <string>

#include "decimal.h"
#include "digit_gather.h"

namespace {

// Every place of the stop and every count of digits.
TEST(DigitGather, EveryCutAndCount) {
    constexpr int window = numecho::gather_window;
    char text[64];
    for (int k = 0; k < 64; ++k) text[k] = static_cast<char>('A' + k % 26);  // tells every place apart
    for (int cut = 0; cut <= window; ++cut) {
        for (int count = 0; count <= window; ++count) {
            std::string expected;
            for (int k = 0; k < window; ++k) {
                expected += k >= count && k < numecho::decimal::zero_fill ? '0' : text[k < cut ? k : k + 1];
            }
            const std::string where = "cut " + std::to_string(cut) + ", count " + std::to_string(count);
            char out[32];
            numecho::gather_digits_by_words(text, cut, count, out);
            EXPECT_EQ(std::string(out, window), expected) << where;
#if defined(NUMECHO_HAVE_SSE2)
            numecho::gather_digits_by_vectors(text, cut, count, out);
            EXPECT_EQ(std::string(out, window), expected) << where;
#endif
        }
    }
}

}  // namespace
