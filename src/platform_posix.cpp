// The platform seam on POSIX systems: open(2), read(2), write(2) and fstat(2),
// with poll(2) for an output that is not ready.

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "contract.h"
#include "platform.h"

// A data file of 2 GiB or more must open like any other: on 32-bit systems
// that needs the 64-bit file offsets that the build asks for
// (_FILE_OFFSET_BITS=64), without which open and fstat fail with EOVERFLOW.
static_assert(sizeof(off_t) >= 8, "numecho needs 64-bit file offsets: build with -D_FILE_OFFSET_BITS=64");

namespace numecho::platform {

// NOLINTNEXTLINE(readability-non-const-parameter): the Windows seam writes there
std::size_t end_line(char* line, std::size_t n) {
    NUMECHO_ASSERT(n >= 1 && line[n - 1] == '\n');
    return n;
}

std::optional<file> open_data_file(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // open(2) of a directory succeeds; reading it would not.
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return fd;
}

std::optional<std::size_t> read_some(file f, char* buf, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(f), buf, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::nullopt;
    }
}

void close_file(file f) { ::close(static_cast<int>(f)); }

std::optional<std::uint64_t> file_size(file f) {
    struct stat info;
    if (::fstat(static_cast<int>(f), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

namespace {

// Whether a file of this type gives back what is written to it whatever it
// holds now: a FIFO, and what a runtime reports for one. WASI has no FIFO
// type: node's calls a FIFO a stream socket, which a wasi-libc that tells
// the two apart gives as S_IFSOCK; and a runtime may give no type at all.
bool gives_back_writes(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || (mode & S_IFMT) == 0; }

// Whether data and out, out a file that gives back writes, are one file. A
// runtime that cannot tell gives both identities as zeros: where data could
// then be the same stream, they count as one, as an echo into its own FIFO
// would never end.
bool same_stream(const struct stat& data, const struct stat& out) {
    const bool unknown = data.st_dev == 0 && data.st_ino == 0 && out.st_dev == 0 && out.st_ino == 0;
    if (unknown) return gives_back_writes(data.st_mode);
    return data.st_dev == out.st_dev && data.st_ino == out.st_ino;
}

}  // namespace

bool output_reads_back(file data, file out) {
    // Writes to the data file's own descriptor fail, as to a closed output.
    if (data == out) return false;
    struct stat out_info;
    if (::fstat(static_cast<int>(out), &out_info) != 0) return false;
    // A FIFO or a block device gives back what is written to it whatever it
    // holds now; the size of either says nothing.
    const bool fifo = gives_back_writes(out_info.st_mode);
    const bool block = S_ISBLK(out_info.st_mode);
    if (!fifo && !block && (!S_ISREG(out_info.st_mode) || out_info.st_size == 0)) return false;
    struct stat data_info;
    if (::fstat(static_cast<int>(data), &data_info) != 0) return false;
    if (fifo) return same_stream(data_info, out_info);
    // A block device is known by its device number: the node that names it
    // may be anywhere, and two nodes may name one device. WASI tells no
    // device number, so there any two block devices are taken for one,
    // which errs on the side of ending.
    if (block) return S_ISBLK(data_info.st_mode) && data_info.st_rdev == out_info.st_rdev;
    return data_info.st_dev == out_info.st_dev && data_info.st_ino == out_info.st_ino;
}

file standard_output() { return STDOUT_FILENO; }
file standard_error() { return STDERR_FILENO; }

namespace {

// Waits until fd can take more output. A descriptor that another process
// made non-blocking says EAGAIN instead of waiting itself.
bool wait_until_writable(int fd) {
    pollfd entry{fd, POLLOUT, 0};
    for (;;) {
        const int n = ::poll(&entry, 1, -1);
        if (n > 0) return true;  // writable, or an error that the next write reports
        if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    }
}

// write_all after a first write that did not take the whole text, whose
// result was n: goes on after short writes and interrupted calls, and waits
// while the file cannot take more. Kept out of write_all, so that the common
// call, one write that takes the whole line, has none of its frame.
[[gnu::noinline, gnu::cold]] bool write_rest(int fd, const char* text, std::size_t size, ssize_t n) {
    for (;;) {
        if (n > 0) {
            text += n;
            size -= static_cast<std::size_t>(n);
            if (size == 0) return true;
        } else if (n == 0) {
            // A write that takes nothing would repeat for ever: a failure.
            return false;
        } else if (errno != EINTR) {
            // Any error but an interruption is a failure, unless the output
            // is full and becomes writable again.
            const bool full = errno == EAGAIN || errno == EWOULDBLOCK;
            if (!full || !wait_until_writable(fd)) return false;
        }
        n = ::write(fd, text, size);
    }
}

}  // namespace

bool write_all(file f, const char* text, std::size_t size) {
    NUMECHO_ASSERT(size > 0);
    const int fd = static_cast<int>(f);
    const ssize_t n = ::write(fd, text, size);
    if (n == static_cast<ssize_t>(size)) return true;
    return write_rest(fd, text, size, n);
}

}  // namespace numecho::platform
