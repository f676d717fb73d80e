#pragma once

#include <string>

// The benchmark's corpus, the same on every run: count numbers, one per line.
// 30% integers, 30% fixed-point with 0 to 8 decimals, 30% scientific with 1 to
// 17 significant digits between e-300 and e+300, 10% 17-digit values that
// round-trip a double.
std::string make_corpus(long count);
