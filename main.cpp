// numecho: writes every number of numbers.txt, in the working directory, to
// standard output, one per line, with six significant digits.

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/byte_source.h"
#include "src/decimal.h"
#include "src/echo_line.h"
#include "src/number_scanner.h"
#include "src/output.h"

namespace {

// Opens the data file for reading; a name that is a directory counts as a file
// that cannot be opened. Returns the descriptor, or -1.
int open_data_file(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void report(const char* message) {
    // Nothing more can be done if standard error fails too.
    (void)numecho::write_all(STDERR_FILENO, message, std::strlen(message));
}

}  // namespace

int main() {
    const int fd = open_data_file("numbers.txt");
    if (fd < 0) {
        report("Data file not found!\n");
        std::exit(-1);
    }

    numecho::fd_source file(fd);
    numecho::number_scanner data(file);
    numecho::decimal i;
    char line[numecho::line_room];
    numecho::scan_status status;
    while ((status = data.next(i)) == numecho::scan_status::number) {
        const std::size_t n = numecho::echo_line(i, line);
        if (n == 0) break;  // out of the range of doubles: the echo ends here
        // One write per line: each number appears as soon as it is read.
        if (!numecho::write_all(STDOUT_FILENO, line, n)) {
            report("Error writing output!\n");
            return 1;
        }
    }
    if (status == numecho::scan_status::read_error) {
        report("Error reading data file!\n");
        return 1;
    }
    ::close(fd);
    return 0;
}
