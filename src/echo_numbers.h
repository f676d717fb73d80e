#pragma once

#include <cstddef>
#include <utility>

#include "decimal.h"
#include "echo_line.h"
#include "number_scanner.h"

namespace numecho {

// How an echo ended.
enum class echo_end {
    end,           // the input ended before another number began
    not_a_number,  // the text at this point is not a number
    out_of_range,  // the number just read is out of the range of doubles
    read_error,    // reading the input failed
    write_error,   // writing a line failed
};

// The echo loop: reads each number of data into i and hands write its line,
// until a read gives no number or a write fails. write(i, line, n) is given
// the number as scanned and its line of n characters, which ends in a line
// feed and has room for one character more (for a longer line end); it
// returns false when the line could not be written, which ends the echo.
// Nothing is written for a number out of range.
//
// The program, the tests, the fuzzer and the benchmark all echo through this
// one loop. write is a template parameter so that the program's write is
// inlined into the loop.
template <class Write>
echo_end echo_numbers(number_scanner& data, Write write) {
    decimal i;
    char line[line_room + 1];
    for (;;) {
        switch (data.next(i)) {
            case scan_status::number:
                break;
            case scan_status::end:
                return echo_end::end;
            case scan_status::not_a_number:
                return echo_end::not_a_number;
            case scan_status::read_error:
                return echo_end::read_error;
        }
        const line_length n = echo_line(i, line);
        if (!n) return echo_end::out_of_range;
        if (!write(std::as_const(i), line, *n)) return echo_end::write_error;
    }
}

}  // namespace numecho
