// line_length reads as a std::optional<std::size_t> does: the tests compare
// lines through value_or, so each of its answers is held to what the
// optional would give, for no line and for lines of every length a line can
// have, up to and past a register's upper half.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "line_length.h"

namespace {

TEST(LineLength, ReadsAsAnOptionalLength) {
    const std::optional<std::size_t> cases[] = {std::nullopt, 1,   2,   7,     12,           13,           31,
                                                32,           255, 256, 65536, SIZE_MAX / 2, SIZE_MAX - 1, SIZE_MAX};
    for (const std::optional<std::size_t>& want : cases) {
        const numecho::line_length got = want ? numecho::line_length(*want) : numecho::line_length(std::nullopt);
        const std::size_t shown = want.value_or(0);
        EXPECT_EQ(got.has_value(), want.has_value()) << shown;
        EXPECT_EQ(static_cast<bool>(got), want.has_value()) << shown;
        for (const std::size_t none : {std::size_t{0}, std::size_t{5}, std::size_t{SIZE_MAX}}) {
            EXPECT_EQ(got.value_or(none), want.value_or(none)) << shown << " or " << none;
        }
        if (want) {
            EXPECT_EQ(*got, *want);
        }
    }
}

TEST(LineLength, MadeEmptyHasNoLine) {
    EXPECT_FALSE(numecho::line_length().has_value());
    EXPECT_EQ(numecho::line_length().value_or(9), 9u);
}

}  // namespace
