// Each way of classifying characters, and the class map built by each, must
// give the masks that looking at each character on its own gives.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "character_classes.h"

namespace {

using reference_classes = numecho::classes_of<std::uint64_t>;

reference_classes one_at_a_time(const char* p, int count) {
    reference_classes c{};
    for (int k = 0; k < count; ++k) {
        const unsigned ch = static_cast<unsigned char>(p[k]);
        const std::uint64_t bit = std::uint64_t{1} << k;
        if (ch >= '0' && ch <= '9') c.digit |= bit;
        if (ch >= '1' && ch <= '9') c.nonzero |= bit;
        if (ch == '.') c.point |= bit;
        if (ch == 'e' || ch == 'E') c.exponent_mark |= bit;
        if (ch == '+' || ch == '-') c.sign |= bit;
        if (ch == ' ' || (ch >= '\t' && ch <= '\r')) c.space |= bit;
    }
    return c;
}

std::string random_text(std::mt19937_64& rng, std::size_t size) {
    // Every class, their neighbours in the character table, and the same
    // characters with the high bit set, which belong to no class.
    static const std::string alphabet = [] {
        const std::string near = "0123456789./:+,-*)eEdfDF \t\n\v\f\r\x08\x0e\x1f!\x7f";
        std::string all = near;
        for (char ch : near) all += static_cast<char>(static_cast<unsigned char>(ch) | 0x80);
        return all;
    }();
    std::string text(size, '\0');
    for (char& ch : text) ch = rng() % 4 != 0 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
    return text;
}

template <typename Mask>
void expect_same(const numecho::classes_of<Mask>& a, const reference_classes& b, const std::string& where) {
    EXPECT_EQ(a.digit, static_cast<Mask>(b.digit)) << where;
    EXPECT_EQ(a.nonzero, static_cast<Mask>(b.nonzero)) << where;
    EXPECT_EQ(a.point, static_cast<Mask>(b.point)) << where;
    EXPECT_EQ(a.exponent_mark, static_cast<Mask>(b.exponent_mark)) << where;
    EXPECT_EQ(a.sign, static_cast<Mask>(b.sign)) << where;
    EXPECT_EQ(a.space, static_cast<Mask>(b.space)) << where;
}

TEST(CharacterClasses, AgreeWithOneCharacterAtATime) {
    std::mt19937_64 rng(21);
    for (int round = 0; round < 100000; ++round) {
        const std::string text = random_text(rng, 32);
        expect_same(numecho::classify_by_words(text.data()), one_at_a_time(text.data(), 8), text);
#if defined(NUMECHO_HAVE_SSE2)
        expect_same(numecho::classify_by_vectors(text.data()), one_at_a_time(text.data(), 16), text);
#endif
        if (HasFailure()) return;
    }
}

// Every byte value in every place of each classifier's window: the k-th
// character of the b-th text is b + 37k modulo 256, and 37 is odd, so over
// the 256 texts each place sees every byte once.
TEST(CharacterClasses, EveryByteInEveryPlace) {
    for (unsigned b = 0; b < 256; ++b) {
        char text[32];
        for (unsigned k = 0; k < sizeof text; ++k) text[k] = static_cast<char>((b + 37 * k) % 256);
        const std::string where = "text " + std::to_string(b);
        expect_same(numecho::classify_by_words(text), one_at_a_time(text, 8), where);
#if defined(NUMECHO_HAVE_SSE2)
        expect_same(numecho::classify_by_vectors(text), one_at_a_time(text, 16), where);
#endif
    }
}

constexpr std::size_t map_size = 1024;
using test_map = numecho::class_map<map_size>;

// The window from every place, after builds of many lengths, each shorter or
// longer than the one before, by build(map, text, n).
template <typename Build>
void check_map(Build build) {
    constexpr std::size_t size = map_size;
    static test_map map;
    std::mt19937_64 rng(22);
    for (std::size_t n : {size, std::size_t{1}, std::size_t{200}, std::size_t{63}, std::size_t{64}, std::size_t{65},
                          size - 1, std::size_t{127}, std::size_t{128}}) {
        // What the map may read past n is set, as the scanner sets it.
        const std::string text = random_text(rng, n) + std::string(128, '\0');
        build(map, text.data(), n);
        for (std::size_t q = 0; q < n; ++q) {
            expect_same(map.at(q), one_at_a_time(text.data() + q, 32), std::to_string(n) + " " + std::to_string(q));
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(CharacterClasses, MapGivesTheWindowFromEveryPlace) {
    check_map(
        [](test_map& map, const char* text, std::size_t n) { map.build_by<numecho::classify_by_words>(text, n); });
#if defined(NUMECHO_HAVE_SSE2)
    check_map(
        [](test_map& map, const char* text, std::size_t n) { map.build_by<numecho::classify_by_vectors>(text, n); });
#endif
}

}  // namespace
