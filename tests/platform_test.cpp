// The platform seam: on POSIX (platform_posix.cpp), writes that finish and
// writes that fail, and which outputs are the data file; on Windows
// (platform_windows.cpp), writes to a pipe that is full, and how far the
// data file is read while it grows. The Windows side meets the other cases
// in program_test.py, run under Wine.

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform.h"

namespace {

#ifdef _WIN32

TEST(WriteAll, WaitsWhileANonBlockingPipeIsFull) {
    // A pipe in PIPE_NOWAIT mode takes nothing, with success, while it is
    // full. The pipe is filled first, and only then does a reader drain it.
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(write_end, &mode, nullptr, nullptr));
    std::string sent;
    for (;;) {
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(write_end, "7", 1, &n, nullptr));
        if (n == 0) break;
        sent += '7';
        ASSERT_LT(sent.size(), std::size_t{1} << 20) << "the pipe never filled";
    }
    std::string received;
    std::thread reader([&] {
        char buf[64];
        DWORD n = 0;
        while (ReadFile(read_end, buf, sizeof buf, &n, nullptr) && n > 0) received.append(buf, n);
    });
    const std::string line = "1.23457e+06\r\n";
    bool written = true;
    for (int i = 0; i < 1000 && written; ++i) {
        written = numecho::platform::write_all(reinterpret_cast<numecho::platform::file>(write_end), line.data(),
                                               line.size());
        sent += line;
    }
    CloseHandle(write_end);
    reader.join();
    CloseHandle(read_end);
    EXPECT_TRUE(written);
    // Thousands of characters: their counts say more than the texts.
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

// A new empty file in the temporary folder, by name.
std::string temporary_file() {
    char folder[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "num", 0, name) == 0) return {};
    return name;
}

void append(const std::string& name, const std::string& text) {
    const HANDLE h = CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(text.empty() ||
                (WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr) && n == text.size()));
    CloseHandle(h);
}

TEST(ReadSome, StopsWhereTheFileEndedWhenOpenedOrFirstHadBytes) {
    // What the data file holds when opened, whether standard output appends
    // to it or to another file, what is appended before the first read and
    // after it, and what the reads hand over.
    struct reads_case {
        const char* at_open;
        bool output_is_data;
        const char* before_first_read;
        const char* after_first_read;
        const char* read;
    };
    const reads_case table[] = {
        {"1 2\n", false, "3\n", "4\n", "1 2\n"},
        {"1 2\n", true, "3\n", "4\n", "1 2\n"},  // output appends to the data file: the reads end
        {"", false, "3\n", "4\n", "3\n"},        // looked at again when its first bytes arrive
        {"", true, "3\n", "4\n", ""},            // looked at again: the output reads back
    };
    const std::string data = temporary_file();
    const std::string other = temporary_file();
    ASSERT_FALSE(data.empty() || other.empty());
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    for (const reads_case& c : table) {
        SCOPED_TRACE(std::string(c.at_open) + (c.output_is_data ? " into itself" : " into another file"));
        DeleteFileA(data.c_str());
        const HANDLE made =
            CreateFileA(data.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(made, INVALID_HANDLE_VALUE);
        CloseHandle(made);
        append(data, c.at_open);
        const std::optional<numecho::platform::file> f = numecho::platform::open_data_file(data.c_str());
        ASSERT_TRUE(f);
        const HANDLE out = CreateFileA((c.output_is_data ? data : other).c_str(), FILE_APPEND_DATA,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        SetStdHandle(STD_OUTPUT_HANDLE, out);
        append(data, c.before_first_read);
        std::string read;
        char buf[64];
        for (int i = 0; i < 100; ++i) {
            const std::optional<std::size_t> n = numecho::platform::read_some(*f, buf, sizeof buf);
            ASSERT_TRUE(n);
            if (*n == 0) break;
            read.append(buf, *n);
            if (i == 0) append(data, c.after_first_read);
        }
        SetStdHandle(STD_OUTPUT_HANDLE, saved);
        CloseHandle(out);
        numecho::platform::close_file(*f);
        EXPECT_EQ(read, c.read);
    }
    DeleteFileA(data.c_str());
    DeleteFileA(other.c_str());
}

#else

TEST(WriteAll, WritesEverythingToAPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = "1.5\n-2\n";
    EXPECT_TRUE(numecho::platform::write_all(fds[1], text.data(), text.size()));
    close(fds[1]);
    char buf[64];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), text);
}

TEST(WriteAll, ReportsFailures) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(numecho::platform::write_all(full, "1\n", 2));
    close(full);
    EXPECT_FALSE(numecho::platform::write_all(-1, "1\n", 2));
}

TEST(OutputReadsBack, IsTheSameFifoOrTheSameFileWithSomethingInIt) {
    using numecho::platform::output_reads_back;
    char name[] = "/tmp/numecho-same-XXXXXX";
    const int data = mkstemp(name);
    ASSERT_GE(data, 0);
    const int out = open(name, O_WRONLY | O_APPEND);
    char other_name[] = "/tmp/numecho-other-XXXXXX";
    const int other = mkstemp(other_name);
    unlink(name);
    unlink(other_name);
    ASSERT_GE(out, 0);
    ASSERT_GE(other, 0);
    EXPECT_FALSE(output_reads_back(data, out));  // empty
    ASSERT_EQ(write(out, "1\n", 2), 2);
    ASSERT_EQ(write(other, "1\n", 2), 2);
    EXPECT_TRUE(output_reads_back(data, out));
    EXPECT_FALSE(output_reads_back(data, data));  // one descriptor: no second opening
    EXPECT_FALSE(output_reads_back(data, other));
    EXPECT_FALSE(output_reads_back(data, -1));
    EXPECT_FALSE(output_reads_back(-1, out));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(output_reads_back(data, fds[1]));
    EXPECT_TRUE(output_reads_back(fds[0], fds[1]));  // the two ends of one pipe, empty as it is
    for (const int fd : {data, out, other, fds[0], fds[1]}) close(fd);
}

#endif

}  // namespace
