#pragma once

// What the unit tests, the exhaustive check, the fuzzer and the benchmark
// share: a byte source in memory, the echo of one written to a string, and
// the reference line that the C library gives for a number's text.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_source.h"
#include "echo_numbers.h"
#include "number_scanner.h"

// A byte source in memory: it hands out its pieces, one per read (a piece
// longer than the buffer takes several reads), then the end of the input, or
// a read error when fail_at_end is set. Made from strings it keeps them; given
// a view by reset(), it reads the caller's text, which must outlive the
// reads, and copies nothing beforehand.
class memory_source final : public numecho::byte_source {
public:
    explicit memory_source(std::vector<std::string> pieces, bool fail_at_end = false)
        : owned_(std::move(pieces)), fail_at_end_(fail_at_end) {
        pieces_.assign(owned_.begin(), owned_.end());
    }
    memory_source() = default;

    // Reads text from its start, in one piece, as if made anew.
    void reset(std::string_view text) {
        owned_.clear();
        pieces_.assign(1, text);
        next_ = 0;
        offset_ = 0;
    }

    std::optional<std::size_t> read(char* buf, std::size_t size) override {
        while (next_ < pieces_.size() && offset_ == pieces_[next_].size()) {
            ++next_;
            offset_ = 0;
        }
        if (next_ == pieces_.size()) return fail_at_end_ ? std::nullopt : std::optional<std::size_t>(0);
        const std::string_view piece = pieces_[next_];
        const std::size_t n = std::min(size, piece.size() - offset_);
        std::copy_n(piece.data() + offset_, n, buf);
        offset_ += n;
        ++reads;
        return n;
    }

    int reads = 0;

private:
    std::vector<std::string> owned_;
    std::vector<std::string_view> pieces_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    bool fail_at_end_ = false;
};

// How an echo ended, as it is written after the lines: "|end", "|stop" (not
// a number), "|range" (out of range), "|error" (a read failed) or
// "|write error".
inline const char* echo_end_text(numecho::echo_end end) {
    switch (end) {
        case numecho::echo_end::end:
            return "|end";
        case numecho::echo_end::not_a_number:
            return "|stop";
        case numecho::echo_end::out_of_range:
            return "|range";
        case numecho::echo_end::read_error:
            return "|error";
        case numecho::echo_end::write_error:
            return "|write error";
    }
    return "|unknown end";
}

// The echo of what source holds, as numecho writes it (each line with its line
// feed), then how it ended (echo_end_text). The output here never fails.
inline std::string echo_to_string(numecho::byte_source& source) {
    numecho::number_scanner scanner(source);
    std::string out;
    const numecho::echo_end end =
        numecho::echo_numbers(scanner, [&out](const numecho::decimal&, const char* line, std::size_t n) {
            out.append(line, n);
            return true;
        });
    return out + echo_end_text(end);
}

// The room reference_line needs: "-1.23457e-308" and its line feed, with
// slack.
constexpr std::size_t reference_line_room = 32;

// The line that numecho must write for text, a number of its grammar
// (null-terminated): the double that the C library's strtod reads, written
// by "%.6g" with zero of either sign written "0", and a line feed. Returns
// its length, or 0 when the text is beyond the largest double, where the echo
// ends with no line. out must have reference_line_room characters of room.
inline std::size_t reference_line(const char* text, char* out) {
    errno = 0;
    const double value = std::strtod(text, nullptr);
    if (errno == ERANGE && std::isinf(value)) return 0;
    if (value == 0) {
        out[0] = '0';
        out[1] = '\n';
        return 2;
    }
    return static_cast<std::size_t>(std::snprintf(out, reference_line_room, "%.6g\n", value));
}
