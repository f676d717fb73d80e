// A preloaded library that makes the program's calls of the system fail or
// fall short, the way a failing disk, a full device, a signal or a slow
// reader would:
//   NUMECHO_FAIL_READ_AFTER=N   reads of descriptors above 2 hand out N bytes
//                               in all, then fail with EIO
//   NUMECHO_FAIL_WRITE_AFTER=N  N writes to standard output succeed, then
//                               every write fails with ENOSPC
//   NUMECHO_FAULTS=LIST         single calls fail or fall short, each once.
//                               LIST holds items "CALL:N:EFFECT" apart by
//                               spaces: the N-th call, counted from 1, of
//                               CALL, which is open (of numbers.txt), fstat,
//                               read or close (of a descriptor above 2),
//                               write or poll (of standard output). EFFECT
//                               is an errno name (EINTR, EAGAIN, EIO, ENOSPC,
//                               EACCES, ENOMEM): the call fails with it;
//                               "short": a write takes half of its bytes, at
//                               least one; "zero": a write takes none and
//                               returns 0.
//   NUMECHO_APPEND=TEXT         each read of a descriptor above 2 first
//                               appends TEXT to numbers.txt through a
//                               descriptor of its own, as another process
//                               that keeps writing the file would
// Used by the black-box tests through LD_PRELOAD.

// The shim defines read() and write() itself, so the C library's checked
// inline versions of them must stay out; and it defines open and open64,
// fstat and fstat64 each under its own name, which 64-bit file offsets would
// make one.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long setting(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atol(value) : -1;
}

long read_budget = setting("NUMECHO_FAIL_READ_AFTER");
long write_budget = setting("NUMECHO_FAIL_WRITE_AFTER");

template <typename Function>
Function* real(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

enum class call { open, fstat, read, close, write, poll };
constexpr std::string_view call_names[] = {"open", "fstat", "read", "close", "write", "poll"};
constexpr int calls = std::size(call_names);

// What a faulty call does instead: fail with an errno, or, for a write, fall
// short.
constexpr int short_write = -1;
constexpr int zero_write = -2;

struct effect_name {
    std::string_view name;
    int effect;
};
constexpr effect_name effects[] = {{"EINTR", EINTR},       {"EAGAIN", EAGAIN},  {"EIO", EIO},
                                   {"ENOSPC", ENOSPC},     {"EACCES", EACCES},  {"ENOMEM", ENOMEM},
                                   {"short", short_write}, {"zero", zero_write}};

struct fault {
    int call;
    long n;
    int effect;
};

// The faults of NUMECHO_FAULTS. So that a test cannot pass with a fault that
// was never made, an item it cannot read stops the program, and at the exit
// each fault whose call never came is named on standard error.
struct fault_list {
    fault items[16];
    std::size_t size = 0;
    long made[calls] = {};

    fault_list() {
        const char* text = std::getenv("NUMECHO_FAULTS");
        std::string_view rest = text != nullptr ? text : "";
        while (!rest.empty()) {
            const std::size_t space = std::min(rest.find(' '), rest.size());
            if (space > 0) add(rest.substr(0, space));
            rest.remove_prefix(std::min(space + 1, rest.size()));
        }
    }

    void add(std::string_view item) {
        const std::size_t first = item.find(':'), second = item.rfind(':');
        fault f{-1, 0, 0};
        const std::string_view n = item.substr(first + 1, second - first - 1);
        std::from_chars(n.data(), n.data() + n.size(), f.n);
        for (int c = 0; c < calls; ++c) {
            if (item.substr(0, first) == call_names[c]) f.call = c;
        }
        for (const effect_name& e : effects) {
            if (item.substr(second + 1) == e.name) f.effect = e.effect;
        }
        if (first == std::string_view::npos || first == second || f.call < 0 || f.n < 1 || f.effect == 0 ||
            size == std::size(items)) {
            report("fault_shim: cannot read NUMECHO_FAULTS");
            std::abort();
        }
        items[size++] = f;
    }

    ~fault_list() {
        for (std::size_t k = 0; k < size; ++k) {
            if (made[items[k].call] >= items[k].n) continue;
            char message[64] = "fault_shim: never made: ";
            std::strcat(message, call_names[items[k].call].data());
            char* end = message + std::strlen(message);
            *end++ = ':';
            *std::to_chars(end, message + sizeof message - 1, items[k].n).ptr = '\0';
            report(message);
        }
    }

    static void report(const char* message) {
        static auto real_write = real<ssize_t(int, const void*, size_t)>("write");
        (void)real_write(STDERR_FILENO, message, std::strlen(message));
        (void)real_write(STDERR_FILENO, "\n", 1);
    }

    // Counts a call of c and gives what it must do instead, or 0.
    int next(call c) {
        const long n = ++made[static_cast<int>(c)];
        for (std::size_t k = 0; k < size; ++k) {
            if (items[k].call == static_cast<int>(c) && items[k].n == n) return items[k].effect;
        }
        return 0;
    }
};

// Made at the first call, or when the shim is loaded if that comes first.
fault_list& faults() {
    static fault_list list;
    return list;
}
const bool made_at_load = (faults(), true);

int next_fault(call c) { return faults().next(c); }

// A call that fails with error.
int fail(int error) {
    errno = error;
    return -1;
}

int open_with(const char* real_name, const char* path, int flags, va_list mode_argument) {
    const mode_t mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(mode_argument, int)) : 0;
    static auto real_open = real<int(const char*, int, ...)>(real_name);
    if (std::strcmp(path, "numbers.txt") == 0) {
        if (const int e = next_fault(call::open); e > 0) return fail(e);
    }
    return real_open(path, flags, mode);
}

// Appends NUMECHO_APPEND's text, when it is set.
void append_to_data_file() {
    static const char* const text = std::getenv("NUMECHO_APPEND");
    if (text == nullptr) return;
    static auto real_open = real<int(const char*, int, ...)>("open");
    static auto real_write = real<ssize_t(int, const void*, size_t)>("write");
    static auto real_close = real<int(int)>("close");
    const int fd = real_open("numbers.txt", O_WRONLY | O_APPEND);
    const size_t size = std::strlen(text);
    if (fd < 0 || real_write(fd, text, size) != static_cast<ssize_t>(size) || real_close(fd) != 0) {
        fault_list::report("fault_shim: cannot append NUMECHO_APPEND to numbers.txt");
        std::abort();
    }
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list mode;
    va_start(mode, flags);
    const int fd = open_with("open", path, flags, mode);
    va_end(mode);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list mode;
    va_start(mode, flags);
    const int fd = open_with("open64", path, flags, mode);
    va_end(mode);
    return fd;
}

// A compiler that checks calls (clang with _FORTIFY_SOURCE) calls open
// through these when the flags need no mode; they open as open does, so the
// fault list counts them alike.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name
extern "C" int __open_2(const char* path, int flags) { return open(path, flags); }

// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name
extern "C" int __open64_2(const char* path, int flags) { return open64(path, flags); }

extern "C" int fstat(int fd, struct stat* info) {
    static auto real_fstat = real<int(int, struct stat*)>("fstat");
    if (fd > 2) {
        if (const int e = next_fault(call::fstat); e > 0) return fail(e);
    }
    return real_fstat(fd, info);
}

extern "C" int fstat64(int fd, struct stat64* info) {
    static auto real_fstat = real<int(int, struct stat64*)>("fstat64");
    if (fd > 2) {
        if (const int e = next_fault(call::fstat); e > 0) return fail(e);
    }
    return real_fstat(fd, info);
}

extern "C" int close(int fd) {
    static auto real_close = real<int(int)>("close");
    // Linux frees the descriptor even when close reports an error.
    const int e = fd > 2 ? next_fault(call::close) : 0;
    const int result = real_close(fd);
    return e > 0 ? fail(e) : result;
}

extern "C" int poll(pollfd* entries, nfds_t count, int timeout) {
    static auto real_poll = real<int(pollfd*, nfds_t, int)>("poll");
    if (count == 1 && entries[0].fd == STDOUT_FILENO) {
        if (const int e = next_fault(call::poll); e > 0) return fail(e);
    }
    return real_poll(entries, count, timeout);
}

// The checked poll that such a compiler calls where it knows the size of
// the entries; it polls as poll does.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own name
extern "C" int __poll_chk(pollfd* entries, nfds_t count, int timeout, size_t) { return poll(entries, count, timeout); }

extern "C" ssize_t read(int fd, void* buf, size_t count) {
    static auto real_read = real<ssize_t(int, void*, size_t)>("read");
    if (fd <= 2) return real_read(fd, buf, count);
    append_to_data_file();
    if (const int e = next_fault(call::read); e > 0) return fail(e);
    if (read_budget < 0) return real_read(fd, buf, count);
    if (read_budget == 0) return fail(EIO);
    const ssize_t n = real_read(fd, buf, std::min(count, static_cast<size_t>(read_budget)));
    if (n > 0) read_budget -= n;
    return n;
}

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    static auto real_write = real<ssize_t(int, const void*, size_t)>("write");
    if (fd != STDOUT_FILENO) return real_write(fd, buf, count);
    const int e = next_fault(call::write);
    if (e > 0) return fail(e);
    if (e == zero_write) return 0;
    if (e == short_write) count = std::max<size_t>(count / 2, 1);
    if (write_budget < 0) return real_write(fd, buf, count);
    if (write_budget == 0) return fail(ENOSPC);
    --write_budget;
    return real_write(fd, buf, count);
}
