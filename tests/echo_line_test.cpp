// The line for one number: the fast route where it takes the number, the
// exact route where it declines, then a line feed; no line for a number out
// of the range of doubles.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "echo_line.h"
#include "fast_route.h"
#include "scan_both.h"

namespace {

struct line_case {
    const char* text;
    const char* line;  // nullptr: no line
    bool fast;         // the fast route takes it
};

TEST(EchoLine, EachRouteEndsTheLine) {
    const line_case cases[] = {
        {"1.5", "1.5\n", true},
        {"-123456789", "-1.23457e+08\n", true},
        {"0.000123456789", "0.000123457\n", true},
        {"999999.5", "1e+06\n", FLT_EVAL_METHOD == 0},  // an exact tie, to the even digit
        {"1.2345649999999999", "1.23456\n", false},     // too near a tie to decide on the digits
        {"1.234565000000001", "1.23457\n", false},
        {"0", "0\n", false},
        {"-0.0", "0\n", false},
        {"2.2250738585072014e-308", "2.22507e-308\n", false},  // below the fast route's range
        {"4.9406564584124654e-324", "4.94066e-324\n", false},
        {"1e-400", "0\n", false},
        {"1.7976931348623157e308", "1.79769e+308\n", false},  // above it
        {"1e309", nullptr, false},
        {"-1e400", nullptr, false},
    };
    for (const line_case& c : cases) {
        numecho::decimal number, among;
        scan_both(c.text, number, among);
        EXPECT_EQ(numecho::round_to_six_digits(number).has_value(), c.fast) << c.text;
        for (const numecho::decimal& scanned : {number, among}) {
            char out[numecho::line_room];
            const numecho::line_length n = numecho::echo_line(scanned, out);
            if (c.line == nullptr) {
                EXPECT_FALSE(n) << c.text;
            } else {
                ASSERT_TRUE(n) << c.text;
                EXPECT_EQ(std::string(out, *n), c.line) << c.text;
            }
        }
    }
}

}  // namespace
