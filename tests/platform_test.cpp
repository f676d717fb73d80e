// The platform seam: on POSIX (platform_posix.cpp), writes that finish and
// writes that fail, which outputs are the data file, and which files have a
// size; on Windows (platform_windows.cpp), writes to a pipe that is full. The
// Windows side meets the other cases in program_test.py, run under Wine, and
// file_source_test.cpp reads the data file through either side.

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <thread>
#else
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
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

TEST(FileSize, IsThatOfARegularFileOnly) {
    using numecho::platform::file_size;
    char name[] = "/tmp/numecho-size-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    unlink(name);
    EXPECT_EQ(file_size(fd), std::optional<std::uint64_t>(0));
    ASSERT_EQ(write(fd, "1 2\n", 4), 4);
    EXPECT_EQ(file_size(fd), std::optional<std::uint64_t>(4));
    // Beyond 32 bits: a hole, read as 64-bit offsets.
    ASSERT_EQ(ftruncate(fd, off_t{5} << 30), 0);
    EXPECT_EQ(file_size(fd), std::optional<std::uint64_t>(std::uint64_t{5} << 30));
    close(fd);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_EQ(file_size(fds[0]), std::nullopt);
    for (const int end : fds) close(end);
    const int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    EXPECT_EQ(file_size(null), std::nullopt);
    close(null);
    EXPECT_EQ(file_size(-1), std::nullopt);
}

#endif

}  // namespace
