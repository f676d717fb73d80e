// The POSIX side of the platform seam: writes that finish and writes that fail.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform.h"

namespace {

TEST(WriteAll, WritesEverythingToAPipe) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = "1.5\n-2\n";
    // The seven bytes fit in the pipe's buffer, so this returns before anything reads.
    EXPECT_TRUE(numecho::platform::write_all(fds[1], text.data(), text.size()));
    // With no writer left, the read below would meet the end, not block, had nothing been written.
    close(fds[1]);
    char buf[64];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    close(fds[0]);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), text);
}

TEST(WriteAll, ReportsFailures) {
    // On Linux this device opens normally, but writes to it fail with ENOSPC.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(numecho::platform::write_all(full, "1\n", 2));
    close(full);
    EXPECT_FALSE(numecho::platform::write_all(-1, "1\n", 2));
}

}  // namespace
