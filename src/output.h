#pragma once

#include <cstddef>

namespace numecho {

// Writes all of text to the file descriptor, going on after short writes and
// interrupted calls. Returns false when a write fails.
bool write_all(int fd, const char* text, std::size_t size);

}  // namespace numecho
