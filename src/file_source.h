#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "byte_source.h"
#include "platform.h"

namespace numecho {

// Reads the data file. It never asks for more than one read per refill, so on
// a pipe it hands over whatever has arrived without waiting for the buffer to
// fill.
//
// A regular file is read no further than the size it had when it was opened:
// what another process, or numecho's own output, adds to it later is not
// read, so that the echo ends however the file grows. A regular file that
// was empty then is looked at again when its first bytes arrive, before they
// are handed over: if the output now reads back (standard output appends to
// that file), the source ends there and says so; if not, the reads stop at
// the size that it has then. A size of 0 after bytes have arrived is that of
// a file such as those of /proc, which is read to its end.
class file_source final : public byte_source {
public:
    // Reads data; out is where the echo is written, which is asked about
    // again when data's first bytes arrive.
    file_source(platform::file data, platform::file out) : file_(data), out_(out) {
        if (const std::optional<std::uint64_t> size = platform::file_size(data)) {
            if (*size > 0) {
                left_ = *size;
            } else {
                look_again_ = true;
            }
        }
    }

    std::optional<std::size_t> read(char* buf, std::size_t size) override {
        if (left_ < size) {
            if (left_ == 0) return 0;
            size = static_cast<std::size_t>(left_);
        }
        const std::optional<std::size_t> n = platform::read_some(file_, buf, size);
        if (!n) return n;
        if (look_again_ && *n > 0) return first_bytes(*n);
        // Without a bound, left_ starts so high that no input brings it down
        // to where it would bound a read.
        left_ -= *n;
        return n;
    }

    // Whether the echo ended because the output turned out to be the data
    // file when its first bytes arrived. Nothing was written then.
    bool output_is_data() const { return output_is_data_; }

private:
    // The first n bytes of a file that was empty when opened have been read.
    [[gnu::noinline, gnu::cold]] std::optional<std::size_t> first_bytes(std::size_t n) {
        look_again_ = false;
        if (platform::output_reads_back(file_, out_)) {
            output_is_data_ = true;
            return 0;
        }
        const std::optional<std::uint64_t> size = platform::file_size(file_);
        if (size && *size > 0) left_ = *size > n ? *size - n : 0;
        return n;
    }

    platform::file file_;
    platform::file out_;
    // How many more bytes may be read.
    std::uint64_t left_ = UINT64_MAX;
    // The file was empty when opened, and no byte has arrived yet.
    bool look_again_ = false;
    bool output_is_data_ = false;
};

}  // namespace numecho
