// A preloaded library that makes the program's reads of its data file and
// its writes to standard output fail partway, the way a failing disk or a
// full device would:
//   NUMECHO_FAIL_READ_AFTER=N   reads of descriptors above 2 hand out N bytes
//                               in all, then fail with EIO
//   NUMECHO_FAIL_WRITE_AFTER=N  N writes to standard output succeed, then
//                               every write fails with ENOSPC
// Used by the black-box tests through LD_PRELOAD.

// The shim defines read() and write() itself, so the C library's checked
// inline versions of them must stay out.
#undef _FORTIFY_SOURCE

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atol(value) : -1;
}

long read_budget = setting("NUMECHO_FAIL_READ_AFTER");
long write_budget = setting("NUMECHO_FAIL_WRITE_AFTER");

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
    static auto real = reinterpret_cast<ssize_t (*)(int, void*, size_t)>(dlsym(RTLD_NEXT, "read"));
    if (fd <= 2 || read_budget < 0) return real(fd, buf, count);
    if (read_budget == 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t n = real(fd, buf, std::min(count, static_cast<size_t>(read_budget)));
    if (n > 0) read_budget -= n;
    return n;
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    static auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (fd != STDOUT_FILENO || write_budget < 0) return real(fd, buf, count);
    if (write_budget == 0) {
        errno = ENOSPC;
        return -1;
    }
    --write_budget;
    return real(fd, buf, count);
}
