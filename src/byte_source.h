#pragma once

#include <cstddef>
#include <optional>

namespace numecho {

// Where the scanner's bytes come from. One call of read() is one refill of the
// scanner's buffer: it returns how much is there (at least one byte), 0 at the
// end of the input, or nothing when reading failed.
class byte_source {
public:
    virtual ~byte_source() = default;
    virtual std::optional<std::size_t> read(char* buf, std::size_t size) = 0;
};

}  // namespace numecho
