#pragma once

#include <cstddef>

#include "byte_source.h"
#include "character_classes.h"
#include "decimal.h"

namespace numecho {

enum class scan_status {
    number,        // a number was read into the decimal
    end,           // the input ended before another number began
    not_a_number,  // the text at this point is not a number
    read_error,    // reading the input failed; a number it cut is not returned
};

// Reads numbers one after another from a byte source, through a fixed buffer.
//
// A number is an optional sign, decimal digits with at most one full stop among
// or around them (at least one digit), and an optional exponent: e or E, an
// optional sign and digits. Numbers are separated by space, tab, line feed,
// vertical tab, form feed and carriage return. Each read takes the longest
// prefix that is a number and the next read starts at the character after it,
// so "1-2" is 1 and -2 and "1.2.3" is 1.2 and .3. An e or E that no exponent
// digit follows is not part of the number before it; since it cannot start a
// number either, the read after that number reports not_a_number.
//
// The buffer is refilled only when the scanner needs its next character, by
// one read of the source, so a number is returned as soon as the character
// after it has arrived. A short number that lies wholly in the buffer, with
// the white space after it, is taken apart from masks of the classes of its
// characters, which each read classifies for the whole buffer.
class number_scanner {
public:
    static constexpr std::size_t buffer_size = std::size_t{64} * 1024;

    explicit number_scanner(byte_source& source) : source_(source) {}
    number_scanner(const number_scanner&) = delete;
    number_scanner& operator=(const number_scanner&) = delete;

    scan_status next(decimal& out);

private:
    // next() for all that the token scan does not take: the numbers it reads
    // a character at a time, refills, the end and errors.
    scan_status next_in_general(decimal& out);
    // Reads the next piece of input into the buffer; returns its length, or 0
    // at the end of the input or after a read error.
    std::size_t refill();

    byte_source& source_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
    // The last number ended at an e or E with no exponent digits.
    bool stopped_ = false;
    // How far past the end of what was read the scan of a short number and
    // the class map may read, whole words at a time; refill() zeroes that
    // much after each read, and puts the sentinel first: a character that
    // can neither be part of a number nor end one.
    static constexpr std::size_t read_ahead = 128;
    static constexpr char sentinel = 0x7F;
    char buf_[buffer_size + read_ahead];
    class_map<buffer_size> classes_;
};

}  // namespace numecho
