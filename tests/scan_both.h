#pragma once

#include <gtest/gtest.h>

#include <string>

#include "number_scanner.h"
#include "pieces_source.h"

// Scans text as the one number of a text, into alone, and again as the
// second number of "0 TEXT 7", with room after it in the buffer, into among.
// The first number of a text always takes the general scan, and a short
// number after it, followed by white space, the token scan: the two results
// must convert and echo alike. Text must be a whole number.
inline void scan_both(const std::string& text, numecho::decimal& alone, numecho::decimal& among) {
    using numecho::scan_status;
    {
        pieces_source source({text});
        numecho::number_scanner scanner(source);
        EXPECT_EQ(scanner.next(alone), scan_status::number) << text;
        numecho::decimal after;
        EXPECT_EQ(scanner.next(after), scan_status::end) << text;
    }
    pieces_source source({"0 " + text + " 7" + std::string(64, ' ')});
    numecho::number_scanner scanner(source);
    numecho::decimal zero;
    EXPECT_EQ(scanner.next(zero), scan_status::number) << text;
    EXPECT_EQ(scanner.next(among), scan_status::number) << text;
    numecho::decimal seven;
    EXPECT_EQ(scanner.next(seven), scan_status::number) << text;
    EXPECT_EQ(seven.digits[0], '7') << text;
    EXPECT_EQ(scanner.next(seven), scan_status::end) << text;
}
