/*
 * Reads once from a descriptor, retrying only on EINTR; a short count is returned as is.
 */
#include "byte_source.h"

#include <cerrno>
#include <unistd.h>

namespace numecho {

long fd_source::read(char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<long>(n);
        if (errno != EINTR) return -1;
    }
}

}  // namespace numecho
