// The scanner and the line it leads to, over a table of texts. Each text is fed
// whole, split in two at every position, and one byte per read: the result
// must not depend on where the reads fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "echo_numbers.h"
#include "echo_support.h"
#include "number_scanner.h"
#include "same_number.h"

namespace {

using numecho::scan_status;

// What the echo makes of the text: the lines, separated by spaces, then how it
// ended (echo_end_text).
std::string echo(numecho::byte_source& source) {
    // "1\n2\n|end" as "1 2|end".
    std::string out = echo_to_string(source);
    const std::size_t end = out.rfind('|');
    std::replace(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(end), '\n', ' ');
    if (end > 0) out.erase(end - 1, 1);  // the last line's feed
    return out;
}

struct echo_case {
    std::string text;
    std::string expected;
};

const std::string tie_of_1_000005 = "1.00000499999999992173371765602496452629566192626953125";

const std::vector<echo_case> cases = {
    // whitespace and separation
    {"", "|end"},
    {" \t\n\v\f\r ", "|end"},
    {"1 2 3", "1 2 3|end"},
    {"12 345 6.5e-7 -0.25 8e+12", "12 345 6.5e-07 -0.25 8e+12|end"},  // split within each, below
    {"1 2 3\n", "1 2 3|end"},
    {"\n\n 1\r\n2\t\t3\r\n\r\n", "1 2 3|end"},
    {"1-2", "1 -2|end"},
    {"1.2.3", "1.2 0.3|end"},
    {"1+2", "1 2|end"},
    // where the echo stops
    {"4 5 x 6", "4 5|stop"},
    {"12abc", "12|stop"},
    {"1,5", "1|stop"},
    {"2:5", "2|stop"},  // the character after the nine
    {"1e999 2", "|range"},
    {"-1e999", "|range"},
    {"1.7976931348623158e308", "1.79769e+308|end"},
    {"1.7976931348623159e308", "|range"},
    {"1e2147483648", "|range"},
    {"1e99999999999999999999999999", "|range"},
    {".", "|stop"},
    {"+", "|stop"},
    {"-", "|stop"},
    {"+.", "|stop"},
    {"-.e5", "|stop"},
    {"e5", "|stop"},
    {"inf", "|stop"},
    {"nan", "|stop"},
    {"0x10", "0|stop"},
    {"1\x80", "1|stop"},
    {std::string("1\0 2", 4), "1|stop"},
    // an exponent mark with no digits ends the number before it, and the echo
    {"1e", "1|stop"},
    {"1E+", "1|stop"},
    {"2e- 3", "2|stop"},
    {"1ex 5", "1|stop"},
    // signs, points, zeros
    {"+5", "5|end"},
    {".5", "0.5|end"},
    {"5.", "5|end"},
    {"-0", "0|end"},
    {"-0.0e-5", "0|end"},
    {"007", "7|end"},
    {"2.50", "2.5|end"},
    {"7.0", "7|end"},
    {"-2.5", "-2.5|end"},
    {"00000.000001e6", "1|end"},
    {"0e99999999999999999999", "0|end"},
    // notation
    {"1e6", "1e+06|end"},
    {"1E6", "1e+06|end"},
    {"1.5e-7", "1.5e-07|end"},
    {"1e100", "1e+100|end"},
    {"1e-300", "1e-300|end"},
    {"1e0300 2.5e-0004 7e+0012", "1e+300 0.00025 7e+12|end"},  // exponents of four digits
    {"-1.23456789012345678e-10 -1.234567890123456789e-10\v5", "-1.23457e-10 -1.23457e-10 5|end"},  // 24, 25 characters
    {"0.0001", "0.0001|end"},
    {"0.00001", "1e-05|end"},
    {"123456", "123456|end"},
    {"-0.000123456789", "-0.000123457|end"},
    // rounding to six digits, ties to even on the binary value
    {"1234567", "1.23457e+06|end"},
    {"999999.4", "999999|end"},
    {"999999.5", "1e+06|end"},
    {"999998.5", "999998|end"},
    {"9.999995", "10|end"},
    {"0.000099999951", "0.0001|end"},
    {"1.000005", "1.00001|end"},  // the nearest double lies above the decimal tie
    {"1.000025", "1.00002|end"},  // ... and here below it
    {"1.0000250000000000000000001", "1.00002|end"},
    {"123456.5", "123456|end"},  // a double itself: to the even digit
    {"123457.5", "123458|end"},
    {"0.1234565", "0.123456|end"},  // the nearest double lies below
    {"1234.565", "1234.57|end"},    // ... and above
    {"8.765435e-5", "8.76543e-05|end"},
    {"0.0000000000000001234565", "1.23457e-16|end"},
    // below the smallest normal double: subnormal, or zero when nearer to zero
    {"1e-310", "1e-310|end"},
    {"4e-324", "4.94066e-324|end"},
    {"3e-324", "4.94066e-324|end"},
    {"2e-324", "0|end"},
    {"-1e-400", "0|end"},
    {"1e-99999999999999999999999999", "0|end"},
    // The first number of a text always takes the general scan; those after
    // it, short and followed by white space, the token scan.
    {"0 1e5-3 7", "0 100000 -3 7|end"},
    {"0 1-e55 0", "0 1|stop"},
    {"0 0E 0", "0 0|stop"},
    {"0 1Ee5 0", "0 1|stop"},
    {"0 .+9 0", "0|stop"},
    {"0." + std::string(801, '1') + " 1e-310 7", "0.111111 1e-310 7|end"},  // after dropped digits that were not 0
    // long texts keep a bounded number of digits
    {"1" + std::string(1000, '0') + "e-1000", "1|end"},
    {"0." + std::string(1000, '0') + "123e1001", "1.23|end"},
    {std::string(2000, '9') + "e-2000", "1|end"},
    // The midpoint of the doubles on either side of 1.000005, 54 digits, to
    // 800 digits with zeros: after them, one digit not 0 takes it above.
    {tie_of_1_000005 + std::string(746, '0') + "1", "1.00001|end"},
    {tie_of_1_000005 + std::string(800, '0'), "1|end"},
};

// The case as the second number of "0 TEXT 7", with room after it in the
// buffer, so that it takes the token scan wherever that can take it: the
// first number of a text always takes the general scan. What ends the echo
// within the case ends it before the 7.
echo_case among_numbers(const echo_case& c) {
    const std::size_t bar = c.expected.find('|');
    const std::string lines = c.expected.substr(0, bar);
    const std::string ending = c.expected.substr(bar);
    return {"0 " + c.text + " 7" + std::string(64, ' '),
            "0" + (lines.empty() ? "" : " " + lines) + (ending == "|end" ? " 7" : "") + ending};
}

TEST(NumberScanner, WholeText) {
    for (const echo_case& c : cases) {
        memory_source source({c.text});
        EXPECT_EQ(echo(source), c.expected) << "text: " << c.text;
    }
}

TEST(NumberScanner, SplitAtEveryPosition) {
    for (const echo_case& c : cases) {
        for (std::size_t k = 1; k < c.text.size(); ++k) {
            memory_source source({c.text.substr(0, k), c.text.substr(k)});
            EXPECT_EQ(echo(source), c.expected) << "text: " << c.text << " split at " << k;
        }
    }
}

TEST(NumberScanner, OneBytePerRead) {
    for (const echo_case& c : cases) {
        std::vector<std::string> bytes;
        for (char ch : c.text) bytes.emplace_back(1, ch);
        memory_source source(bytes);
        EXPECT_EQ(echo(source), c.expected) << "text: " << c.text;
    }
}

// With white space after the last number too, every short number but the
// first takes the token scan; the result must be the same.
TEST(NumberScanner, WholeTextWithRoomToSpare) {
    for (const echo_case& c : cases) {
        memory_source source({c.text + std::string(100, ' ')});
        EXPECT_EQ(echo(source), c.expected) << "text: " << c.text;
    }
}

TEST(NumberScanner, AmongNumbers) {
    for (const echo_case& c : cases) {
        const echo_case among = among_numbers(c);
        memory_source source({among.text});
        EXPECT_EQ(echo(source), among.expected) << "text: " << among.text;
    }
}

// Scans text read whole (so most numbers lie inside the buffer with room to
// spare) and one byte per read (so none does), and compares what each number
// scanned to.
void expect_same_scans(const std::string& text) {
    memory_source whole({text});
    std::vector<std::string> bytes;
    for (char ch : text) bytes.emplace_back(1, ch);
    memory_source byte_by_byte(bytes);
    numecho::number_scanner a(whole), b(byte_by_byte);
    numecho::decimal x, y;
    for (int n = 0;; ++n) {
        const scan_status sa = a.next(x), sb = b.next(y);
        ASSERT_EQ(sa, sb) << "number " << n;
        if (sa != scan_status::number) return;
        ASSERT_TRUE(same_number(x, y)) << "number " << n;
    }
}

TEST(NumberScanner, ScansAgreeOnRandomText) {
    std::mt19937_64 rng(5);
    const char alphabet[] = "0000123456789.eE+-  \n";
    for (int round = 0; round < 300; ++round) {
        // Numbers of every shape, and noise that is often not a number.
        std::string text;
        while (text.size() < 20000) {
            if (rng() % 2) text += rng() % 3 ? "-" : "+";
            for (int k = static_cast<int>(rng() % 22); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
            if (rng() % 2) text += '.';
            for (int k = static_cast<int>(rng() % 22); k > 0; --k)
                text += static_cast<char>(rng() % 4 ? '0' + rng() % 10 : '0');
            if (rng() % 3 == 0) {
                text += rng() % 2 ? 'e' : 'E';
                if (rng() % 2) text += rng() % 2 ? '-' : '+';
                for (int k = static_cast<int>(rng() % 7); k > 0; --k) text += static_cast<char>('0' + rng() % 10);
            }
            if (rng() % 50 == 0) text += alphabet[rng() % (sizeof alphabet - 1)];
            text += rng() % 4 ? "\n" : " ";
        }
        expect_same_scans(text);
    }
}

TEST(NumberScanner, NumberLongerThanTheBuffer) {
    const std::string text = "0." + std::string(3 * numecho::number_scanner::buffer_size, '0') + "25e" +
                             std::to_string(3 * numecho::number_scanner::buffer_size + 1) + " 7";
    memory_source source({text});
    EXPECT_EQ(echo(source), "2.5 7|end");
}

// A number is returned once the character after it has arrived, with no
// further read.
TEST(NumberScanner, ReadsNoFurtherThanTheNextCharacter) {
    numecho::decimal number;
    {
        memory_source source({"12 ", "34"});
        numecho::number_scanner scanner(source);
        ASSERT_EQ(scanner.next(number), scan_status::number);
        EXPECT_EQ(source.reads, 1);
    }
    {
        memory_source source({"12", "3 ", "4"});
        numecho::number_scanner scanner(source);
        ASSERT_EQ(scanner.next(number), scan_status::number);
        EXPECT_EQ(std::string(number.digits, 3), "123");
        EXPECT_EQ(source.reads, 2);
    }
    {
        memory_source source({"1e", "+", "5\n", "x"});
        numecho::number_scanner scanner(source);
        ASSERT_EQ(scanner.next(number), scan_status::number);
        EXPECT_EQ(number.exponent, 5);
        EXPECT_EQ(source.reads, 3);
    }
}

// Numbers read completely before a read error are returned; a number the error
// cut is not.
TEST(NumberScanner, ReadErrorAfterSomeNumbers) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> failing = {
        {{}, "|error"},           {{"1 2 3 4", "5"}, "1 2 3|error"},
        {{"1 2\n"}, "1 2|error"}, {{"7 1e"}, "7|error"},
        {{"7 -"}, "7|error"},     {{"7 ."}, "7|error"},
    };
    for (const auto& [pieces, expected] : failing) {
        memory_source source(pieces, true);
        EXPECT_EQ(echo(source), expected) << "first piece: " << (pieces.empty() ? "" : pieces[0]);
    }
}

TEST(NumberScanner, FillsTheDecimal) {
    memory_source source({"-00123.4567890123456789012345e-2 0.00050 1e-5"});
    numecho::number_scanner scanner(source);
    numecho::decimal number;
    ASSERT_EQ(scanner.next(number), scan_status::number);
    EXPECT_TRUE(number.negative);
    EXPECT_EQ(std::string(number.digits, 25), "1234567890123456789012345");
    EXPECT_EQ(number.digit_count, 25);
    EXPECT_FALSE(number.digits_inexact);
    EXPECT_EQ(number.exponent, 0);
    ASSERT_EQ(scanner.next(number), scan_status::number);
    EXPECT_FALSE(number.negative);
    EXPECT_EQ(std::string(number.digits, numecho::decimal::zero_fill),
              "50" + std::string(numecho::decimal::zero_fill - 2, '0'));
    EXPECT_EQ(number.digit_count, 2);
    EXPECT_EQ(number.exponent, -4);
    ASSERT_EQ(scanner.next(number), scan_status::number);
    EXPECT_EQ(number.exponent, -5);
    EXPECT_EQ(scanner.next(number), scan_status::end);
}

}  // namespace
