// The word-at-a-time helpers, each against a plain reference that works one
// byte or one digit at a time, over the whole of its small domain.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "word_ops.h"

namespace {

// The word whose byte k is p[k], built one byte at a time.
std::uint64_t bytes_in_order(const char* p) {
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= std::uint64_t{static_cast<unsigned char>(p[k])} << 8 * k;
    return v;
}

TEST(WordOps, LoadAndStoreKeepTheByteOrder) {
    const char text[] = "0123456789abcdef";
    for (int at = 0; at <= 8; ++at) {
        const std::uint64_t v = numecho::load8(text + at);
        EXPECT_EQ(v, bytes_in_order(text + at)) << "at " << at;
        char out[9] = {};
        numecho::store8(out, v);
        EXPECT_EQ(std::string(out, 8), std::string(text + at, 8)) << "at " << at;
    }
}

TEST(WordOps, LowBytesMasksTheFirstNBytes) {
    for (int n = -16; n <= 32; ++n) {
        std::uint64_t expected = 0;
        for (int k = 0; k < 8 && k < n; ++k) expected |= std::uint64_t{0xFF} << 8 * k;
        EXPECT_EQ(numecho::low_bytes(n), expected) << "n " << n;
    }
}

// Every run of one to four digits, with characters after it that are not
// part of the run.
TEST(WordOps, DigitsValueOfEveryShortRun) {
    for (int n = 1; n <= 4; ++n) {
        int limit = 1;
        for (int k = 0; k < n; ++k) limit *= 10;
        for (int value = 0; value < limit; ++value) {
            std::string text = std::to_string(value);
            text.insert(0, static_cast<std::size_t>(n) - text.size(), '0');
            text += "9e+.";
            text.resize(8, '7');
            ASSERT_EQ(numecho::digits_value(numecho::load8(text.data()), n), static_cast<std::uint32_t>(value))
                << text << " n " << n;
        }
    }
}

TEST(WordOps, ChooseTakesTheFirstWhenTheConditionHolds) {
    for (const std::uint64_t a : {std::uint64_t{0}, std::uint64_t{0x0123456789ABCDEF}, ~std::uint64_t{0}}) {
        for (const std::uint64_t b : {std::uint64_t{0}, std::uint64_t{0xFEDCBA9876543210}, ~std::uint64_t{0}}) {
            EXPECT_EQ(numecho::choose(true, a, b), a);
            EXPECT_EQ(numecho::choose(false, a, b), b);
        }
    }
    EXPECT_EQ(numecho::choose(true, -5, 7), -5);
    EXPECT_EQ(numecho::choose(false, -5, 7), 7);
}

}  // namespace
