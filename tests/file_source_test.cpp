// The data file's source: how far it reads a file that grows, and when it
// ends because the output turns out to be that file. It runs on each
// platform's seam, the Windows one under Wine.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "file_source.h"
#include "platform.h"

namespace {

void append(const std::string& name, const std::string& text) {
    std::ofstream file(name, std::ios::binary | std::ios::app);
    file << text;
    ASSERT_TRUE(file.flush()) << name;
}

TEST(FileSource, StopsWhereTheFileEndedWhenOpenedOrFirstHadBytes) {
    // What the data file holds when opened, whether the output is that file
    // or another one, what is appended before the first read and after it,
    // what the reads hand over, and whether the source ends because the
    // output is the data file.
    struct reads_case {
        const char* at_open;
        bool output_is_data;
        const char* before_first_read;
        const char* after_first_read;
        const char* read;
        bool refused;
    };
    const reads_case table[] = {
        {"1 2\n", false, "3\n", "4\n", "1 2\n", false},
        // Not empty at open: main refuses this output before the first read.
        {"1 2\n", true, "3\n", "4\n", "1 2\n", false},
        {"", false, "3\n", "4\n", "3\n", false},  // looked at again when its first bytes arrive
        {"", true, "3\n", "4\n", "", true},       // looked at again: the output reads back
    };
    // In the test's working folder, which each build has its own of.
    const std::string data = "file_source_test-data.txt";
    const std::string other = "file_source_test-other.txt";
    append(other, "");
    for (const reads_case& c : table) {
        SCOPED_TRACE(std::string(c.at_open) + (c.output_is_data ? " into itself" : " into another file"));
        std::remove(data.c_str());
        append(data, c.at_open);
        const std::optional<numecho::platform::file> f = numecho::platform::open_data_file(data.c_str());
        ASSERT_TRUE(f);
        // The source only asks which file the output is, never writes to it:
        // a handle of its own on that file stands for it.
        const std::optional<numecho::platform::file> out =
            numecho::platform::open_data_file((c.output_is_data ? data : other).c_str());
        ASSERT_TRUE(out);
        numecho::file_source source(*f, *out);
        append(data, c.before_first_read);
        std::string read;
        char buf[64];
        for (int i = 0; i < 100; ++i) {
            const std::optional<std::size_t> n = source.read(buf, sizeof buf);
            ASSERT_TRUE(n);
            if (*n == 0) break;
            read.append(buf, *n);
            if (i == 0) append(data, c.after_first_read);
        }
        numecho::platform::close_file(*out);
        numecho::platform::close_file(*f);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(source.output_is_data(), c.refused);
    }
    std::remove(data.c_str());
    std::remove(other.c_str());
}

}  // namespace
