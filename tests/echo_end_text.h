#pragma once

#include "echo_numbers.h"

// How an echo ended, as the unit tests and the fuzzer write it after the
// lines: "|end", "|stop" (not a number), "|range" (out of range), "|error"
// (a read failed) or "|write error".
inline const char* echo_end_text(numecho::echo_end end) {
    switch (end) {
        case numecho::echo_end::end:
            return "|end";
        case numecho::echo_end::not_a_number:
            return "|stop";
        case numecho::echo_end::out_of_range:
            return "|range";
        case numecho::echo_end::read_error:
            return "|error";
        case numecho::echo_end::write_error:
            return "|write error";
    }
    return "|unknown end";
}
