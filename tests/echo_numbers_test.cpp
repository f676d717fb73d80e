// The echo loop: how it hands each line to its write, and how it ends.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "echo_numbers.h"
#include "echo_support.h"
#include "number_scanner.h"

namespace {

// A write that fails ends the echo there: no line follows it. Each write is
// given the number that its line is of.
TEST(EchoNumbers, EndsAtTheFailedWrite) {
    memory_source source({"1 2 -3.5 4"});
    numecho::number_scanner scanner(source);
    std::vector<std::string> lines;
    const numecho::echo_end end =
        numecho::echo_numbers(scanner, [&lines](const numecho::decimal& number, const char* line, std::size_t n) {
            lines.emplace_back(line, n);
            EXPECT_EQ(number.negative, lines.size() == 3) << "line " << lines.back();
            return lines.size() < 3;
        });
    EXPECT_EQ(end, numecho::echo_end::write_error);
    EXPECT_EQ(lines, (std::vector<std::string>{"1\n", "2\n", "-3.5\n"}));
}

}  // namespace
