#pragma once

#include <gtest/gtest.h>

#include <string>

#include "echo_support.h"
#include "number_scanner.h"

// Scans text, which must be one whole number, by both scans: from the text
// "TEXT TEXT 7", into alone the first number, which always takes the general
// scan, and into among the second, which the token scan takes when it is
// short enough. The two must convert and echo alike. One scanner reads
// both: a scanner is large, and the route tests make millions of checks.
inline void scan_both(const std::string& text, numecho::decimal& alone, numecho::decimal& among) {
    using numecho::scan_status;
    memory_source source({text + " " + text + " 7"});
    numecho::number_scanner scanner(source);
    EXPECT_EQ(scanner.next(alone), scan_status::number) << text;
    EXPECT_EQ(scanner.next(among), scan_status::number) << text;
    numecho::decimal seven;
    EXPECT_EQ(scanner.next(seven), scan_status::number) << text;
    EXPECT_TRUE(seven.digit_count == 1 && seven.digits[0] == '7') << text;
    EXPECT_EQ(scanner.next(seven), scan_status::end) << text;
}
