// Writes the benchmark corpus as numbers.txt, and the lines numecho must print
// for it as expected.txt, computed independently of numecho's own code:
// std::from_chars on each line's whole text, std::to_chars(general, 6), and
// zero of either sign as "0".
//
// usage: make_corpus COUNT FOLDER

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "corpus.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_corpus COUNT FOLDER\n");
        return 2;
    }
    const std::string corpus = make_corpus(std::atol(argv[1]));
    const std::string folder = argv[2];
    std::string expected;
    char buf[64];
    for (std::size_t start = 0; start < corpus.size();) {
        const std::size_t end = corpus.find('\n', start);
        double v = 0;
        const auto [ptr, ec] = std::from_chars(corpus.data() + start, corpus.data() + end, v);
        if (ec != std::errc() || ptr != corpus.data() + end) {
            std::fprintf(stderr, "corpus line not a double: %s\n", corpus.substr(start, end - start).c_str());
            return 1;
        }
        if (v == 0) {
            expected += "0\n";
        } else {
            expected.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
            expected += '\n';
        }
        start = end + 1;
    }
    std::ofstream(folder + "/numbers.txt", std::ios::binary) << corpus;
    std::ofstream(folder + "/expected.txt", std::ios::binary) << expected;
    return 0;
}
