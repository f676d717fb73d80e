#pragma once

#include <cstddef>
#include <optional>

#include "byte_source.h"
#include "platform.h"

namespace numecho {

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
