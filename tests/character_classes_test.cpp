// Both ways of classifying 32 characters must give the masks that looking at
// each character on its own gives.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "character_classes.h"

namespace {

numecho::character_classes one_at_a_time(const char* p) {
    numecho::character_classes c{};
    for (int k = 0; k < 32; ++k) {
        const unsigned ch = static_cast<unsigned char>(p[k]);
        const std::uint32_t bit = std::uint32_t{1} << k;
        if (ch >= '0' && ch <= '9') c.digit |= bit;
        if (ch >= '1' && ch <= '9') c.nonzero |= bit;
        if (ch == '.') c.point |= bit;
        if (ch == 'e' || ch == 'E') c.exponent_mark |= bit;
        if (ch == '+' || ch == '-') c.sign |= bit;
    }
    return c;
}

void expect_same(const numecho::character_classes& a, const numecho::character_classes& b, const std::string& text) {
    EXPECT_EQ(a.digit, b.digit) << text;
    EXPECT_EQ(a.nonzero, b.nonzero) << text;
    EXPECT_EQ(a.point, b.point) << text;
    EXPECT_EQ(a.exponent_mark, b.exponent_mark) << text;
    EXPECT_EQ(a.sign, b.sign) << text;
}

TEST(CharacterClasses, AgreeWithOneCharacterAtATime) {
    std::mt19937_64 rng(21);
    // Every class, their neighbours in the character table, and the same
    // characters with the high bit set, which belong to no class.
    const std::string near = "0123456789./:+,-eEdfDF \t\n\v\f\r\x1f!\x7f";
    std::string alphabet = near;
    for (char ch : near) alphabet += static_cast<char>(static_cast<unsigned char>(ch) | 0x80);
    for (int round = 0; round < 100000; ++round) {
        std::string text(32, '\0');
        for (char& ch : text) {
            ch = rng() % 4 != 0 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
        }
        const numecho::character_classes expected = one_at_a_time(text.data());
        expect_same(numecho::classify_by_words(text.data()), expected, text);
#if defined(NUMECHO_HAVE_SSE2)
        expect_same(numecho::classify_by_vectors(text.data()), expected, text);
#endif
        if (HasFailure()) return;
    }
}

}  // namespace
