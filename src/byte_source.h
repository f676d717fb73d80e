#pragma once

#include <cstddef>
#include <optional>

#include "platform.h"

namespace numecho {

// Where the scanner's bytes come from. One call of read() is one refill of the
// scanner's buffer: it returns how much is there (at least one byte), 0 at the
// end of the input, or nothing when reading failed.
class byte_source {
public:
    virtual ~byte_source() = default;
    virtual std::optional<std::size_t> read(char* buf, std::size_t size) = 0;
};

// Reads an open file. It never asks for more than one read per refill, so on
// a pipe it hands over whatever has arrived without waiting for the buffer to
// fill.
class file_source final : public byte_source {
public:
    explicit file_source(platform::file f) : file_(f) {}
    std::optional<std::size_t> read(char* buf, std::size_t size) override {
        return platform::read_some(file_, buf, size);
    }

private:
    platform::file file_;
};

}  // namespace numecho
