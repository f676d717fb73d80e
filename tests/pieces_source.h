#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "byte_source.h"

// A byte source that hands out the given pieces, one per read (a piece longer
// than the buffer takes several reads), then the end of the input, or a read
// error when fail_at_end is set.
class pieces_source final : public numecho::byte_source {
public:
    explicit pieces_source(std::vector<std::string> pieces, bool fail_at_end = false)
        : pieces_(std::move(pieces)), fail_at_end_(fail_at_end) {}

    std::optional<std::size_t> read(char* buf, std::size_t size) override {
        while (next_ < pieces_.size() && offset_ == pieces_[next_].size()) {
            ++next_;
            offset_ = 0;
        }
        if (next_ == pieces_.size()) return fail_at_end_ ? std::nullopt : std::optional<std::size_t>(0);
        const std::string& piece = pieces_[next_];
        const std::size_t n = std::min(size, piece.size() - offset_);
        std::copy_n(piece.data() + offset_, n, buf);
        offset_ += n;
        ++reads;
        return n;
    }

    int reads = 0;

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    bool fail_at_end_;
};
