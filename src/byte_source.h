#pragma once

#include <cstddef>

namespace numecho {

// Where the scanner's bytes come from. One call of read() is one refill of the
// scanner's buffer: it returns what is there (at least one byte), 0 at the end
// of the input, or -1 when reading failed.
class byte_source {
public:
    virtual ~byte_source() = default;
    virtual long read(char* buf, std::size_t size) = 0;
};

// Reads an open file descriptor with read(2), retrying calls that a signal
// interrupted. It never asks for more than one call per refill, so on a pipe it
// hands over whatever has arrived without waiting for the buffer to fill.
class fd_source final : public byte_source {
public:
    explicit fd_source(int fd) : fd_(fd) {}
    long read(char* buf, std::size_t size) override;

private:
    int fd_;
};

}  // namespace numecho
