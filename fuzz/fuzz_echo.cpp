// Fuzz target for the scanner and the formatter.
//
// The input's first byte says into how many pieces the rest is cut for the
// scanner's reads, and the next bytes how long each piece is; the rest is the
// text of numbers.txt. The echo of the text read in those pieces must equal
// (a) the echo of the text read in one piece and (b) a plain reference written
// here: the longest prefix that the number grammar allows, each number's
// reference_line (strtod in the C locale, "%.6g", zero as "0"), stopping where
// the echo stops.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "echo_numbers.h"
#include "echo_support.h"
#include "number_scanner.h"

namespace {

// The lines of the echo, then how it ended: "|end", "|stop" or "|range".
std::string echo(const std::string& text, const std::vector<std::size_t>& lengths) {
    // The text cut at the given lengths, the rest in one piece.
    std::vector<std::string> pieces;
    std::size_t offset = 0;
    for (std::size_t length : lengths) {
        if (offset == text.size()) break;
        pieces.push_back(text.substr(offset, length));
        offset += pieces.back().size();
    }
    pieces.push_back(text.substr(offset));
    // Neither the source nor the output here can fail: the reference has no
    // such end, so one shows as a difference.
    memory_source source(std::move(pieces));
    return echo_to_string(source);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of text at i that is a number, or 0.
std::size_t number_length(const std::string& text, std::size_t i) {
    const std::size_t start = i, n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    return i - start;
}

std::string reference(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && is_space(text[i])) ++i;
        if (i == text.size()) return out + "|end";
        const std::size_t length = number_length(text, i);
        if (length == 0) return out + "|stop";
        const std::string number = text.substr(i, length);
        i += length;
        char line[reference_line_room];
        const std::size_t n = reference_line(number.c_str(), line);
        if (n == 0) return out + "|range";
        out.append(line, n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pieces = std::min<std::size_t>(data[0] % 16, size - 1);
    std::vector<std::size_t> lengths;
    for (std::size_t k = 1; k <= pieces; ++k) lengths.push_back(1 + data[k] % 64);
    const std::string text(reinterpret_cast<const char*>(data) + 1 + pieces, size - 1 - pieces);

    const std::string in_pieces = echo(text, lengths);
    const std::string whole = echo(text, {});
    const std::string expected = reference(text);
    if (in_pieces != whole || whole != expected) {
        std::fprintf(stderr, "text:      [%s]\nin pieces: [%s]\nwhole:     [%s]\nreference: [%s]\n", text.c_str(),
                     in_pieces.c_str(), whole.c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
