#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "character_classes.h"
#include "echo_support.h"
#include "number_scanner.h"
#include "same_number.h"
#include "token_scan.h"

namespace {

using numecho::scan_status;

// The token scan alone, given each token as the scanner's buffer holds it:
// at every place in the first class words, followed by white space and more
// number characters (which it must not look at), then by the sentinel and
// zeros that refill() puts after what was read. From the scanner, a number
// that the token scan refuses is echoed alike by the general scan, only
// slower; here a refusal shows. What it takes, it must read as the general
// scan does, and take the white space after it too.
struct token_case {
    std::string token;
    bool taken;
};

const std::vector<token_case> tokens = {
    // what it takes: a sign, digits with at most one full stop, an exponent
    // of one to four digits with its sign, up to 24 characters
    {"0", true},
    {"7", true},
    {"-0", true},
    {"+5", true},
    {"12", true},
    {"1.", true},
    {".5", true},
    {"-.5", true},
    {"+2.5", true},
    {"007", true},
    {"1e6", true},
    {"1E6", true},
    {"1e+5", true},
    {"1e-5", true},
    {"-1.5E-7", true},
    {"5.e3", true},
    {"+.5e-3", true},
    {"1e0300", true},
    {"2.5e-0004", true},
    {"7e+1234", true},
    {"00000.000001e6", true},
    {"-0.0e-5", true},
    {"123456789012345678901234", true},  // 24 characters
    {".12345678901234567890123", true},
    {"-1.23456789012345678e-10", true},
    {"1234567890123456789012.5", true},
    // what it leaves to the general scan: longer tokens or exponents, and
    // anything that is not wholly one number
    {"1234567890123456789012345", false},  // 25 characters
    {"-1.234567890123456789e-10", false},
    {"1e12345", false},
    {"1e+12345", false},
    {"1e", false},
    {"1E+", false},
    {"1e-", false},
    {"e5", false},
    {".e5", false},
    {"-.e5", false},
    {".", false},
    {"+", false},
    {"-", false},
    {"+.", false},
    {"1.2.3", false},
    {"1-2", false},
    {"1+2", false},
    {"--1", false},
    {"+-1", false},
    {"1e5-3", false},
    {"1e+-5", false},
    {"1ee5", false},
    {"1Ee5", false},
    {"1e5e5", false},
    {"1e5.", false},
    {"5e.5", false},
    {"1,5", false},
    {"12abc", false},
    {"0x10", false},
    {"inf", false},
    {"1\x80", false},
};

// The token scan of text from at, with text laid out as refill() lays out
// what it read.
std::size_t scan_token_of(const std::string& text, std::size_t at, numecho::decimal& number) {
    constexpr std::size_t room = 256;
    std::vector<char> buffer(room + 128, '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[text.size()] = 0x7F;  // the sentinel
    numecho::class_map<room> classes;
    classes.build(buffer.data(), text.size());
    return numecho::scan_token(buffer.data() + at, classes.at(at), number);
}

TEST(TokenScan, TakesTheShortNumbersAndNothingElse) {
    for (const token_case& t : tokens) {
        numecho::decimal general;
        if (t.taken) {
            // The first number of a text takes the general scan.
            memory_source source({t.token});
            numecho::number_scanner scanner(source);
            ASSERT_EQ(scanner.next(general), scan_status::number) << t.token;
        }
        numecho::decimal number;
        for (const char* after : {" ", "\n1.5e-5 ", "\t-.5E+7 .e-", "\r\v\f+1e+1"}) {
            for (std::size_t at = 0; at < 40; ++at) {
                const std::size_t taken = scan_token_of(std::string(at, ' ') + t.token + after, at, number);
                ASSERT_EQ(taken, t.taken ? t.token.size() + 1 : 0) << t.token << " at " << at;
                if (t.taken) {
                    ASSERT_TRUE(same_number(number, general)) << t.token << " at " << at;
                }
            }
        }
        // A token that meets the end of what was read may go on in the next
        // read.
        EXPECT_EQ(scan_token_of(t.token, 0, number), 0U) << t.token << " at the end";
    }
}

}  // namespace
