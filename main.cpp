// numecho: writes every number of numbers.txt, in the working directory, to
// standard output, one per line, with six significant digits.

#include <cstdlib>
#include <cstring>
#include <optional>

#include "src/decimal.h"
#include "src/echo_numbers.h"
#include "src/file_source.h"
#include "src/number_scanner.h"
#include "src/platform.h"

namespace {

namespace platform = numecho::platform;

// Writes message, which ends in a line feed, to standard error with the
// platform's line end.
template <std::size_t N>
void report(const char (&message)[N]) {
    // The message's characters, without the terminating null, and room for
    // the one character that the line end may add.
    constexpr std::size_t n = N - 1;
    char text[n + 1];
    std::memcpy(text, message, n);
    // Nothing more can be done if standard error fails too.
    (void)platform::write_all(platform::standard_error(), text, platform::end_line(text, n));
}

}  // namespace

int main() {
    const std::optional<platform::file> file = platform::open_data_file("numbers.txt");
    if (!file) {
        report("Data file not found!\n");
        std::exit(-1);  // the README's status for no data file: POSIX keeps its low 8 bits, 255
    }
    // The source takes the file's size before the check below, so that
    // bytes that another process adds meanwhile are seen by the one or the
    // other: a file empty for the source but not for the check is refused
    // here, and one empty for both is looked at again at its first bytes.
    static numecho::file_source source(*file, platform::standard_output());
    // Standard output on numbers.txt itself (numecho >> numbers.txt, or
    // numecho 1<> numbers.txt on a FIFO or a block device): each line
    // written would be read again, and the echo would go on without end.
    if (platform::output_reads_back(*file, platform::standard_output())) {
        report("Output is the data file!\n");
        return 1;
    }

    // The scanner holds its buffer and the map of its characters' classes,
    // about 115 KB: static storage, not a stack whose size the platform
    // picks (doc/design.md, The scanner and the class map, says why).
    static numecho::number_scanner data(source);
    // One write per line: each number appears as soon as it is read.
    const numecho::echo_end end = numecho::echo_numbers(data, [](const numecho::decimal&, char* line, std::size_t n) {
        return platform::write_all(platform::standard_output(), line, platform::end_line(line, n));
    });
    // A file that was empty at the check above got its first bytes, and
    // standard output is that file: the source ended before any line.
    if (source.output_is_data()) {
        report("Output is the data file!\n");
        return 1;
    }
    if (end == numecho::echo_end::write_error) {
        report("Error writing output!\n");
        return 1;
    }
    if (end == numecho::echo_end::read_error) {
        report("Error reading data file!\n");
        return 1;
    }
    // The input ended, or text that is not a number or a number out of the
    // range of doubles ended the echo there: it is complete.
    platform::close_file(*file);
    return 0;
}
