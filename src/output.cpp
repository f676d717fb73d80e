#include "output.h"

#include <cerrno>
#include <unistd.h>

namespace numecho {

bool write_all(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing would repeat for ever: a failure too.
        if (n <= 0) return false;
        text += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace numecho
