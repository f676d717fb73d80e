// The echo loop on the benchmark corpus, in memory, with no I/O:
// nanoseconds per number. Before timing, checks that the fast route writes the
// same bytes as the exact route on every number of the corpus and prints the
// share of numbers that took each route.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "echo_line.h"
#include "echo_numbers.h"
#include "echo_support.h"
#include "exact_route.h"
#include "fast_route.h"
#include "number_scanner.h"

namespace {

constexpr long corpus_size = 2000000;

const std::string& corpus() {
    static const std::string text = make_corpus(corpus_size);
    return text;
}

bool check_routes() {
    memory_source source;
    source.reset(corpus());
    const auto scanner = std::make_unique<numecho::number_scanner>(source);
    long count = 0, fast = 0;
    char exact[numecho::line_room];
    const numecho::echo_end end =
        numecho::echo_numbers(*scanner, [&](const numecho::decimal& number, const char* line, std::size_t n) {
            ++count;
            fast += numecho::round_to_six_digits(number).has_value();
            const std::size_t m = numecho::echo_line_exact(number, exact).value_or(0);
            if (n != m || std::memcmp(line, exact, n) != 0) {
                // Each line without its line feed; the exact route may have none.
                std::fprintf(stderr, "routes disagree on number %ld: fast \"%.*s\", exact \"%.*s\"\n", count,
                             static_cast<int>(n - 1), line, static_cast<int>(m == 0 ? 0 : m - 1), exact);
                return false;
            }
            return true;
        });
    if (end != numecho::echo_end::end || count != corpus_size) {
        if (end != numecho::echo_end::write_error)
            std::fprintf(stderr, "the echo of the corpus ended after %ld of its %ld numbers\n", count, corpus_size);
        return false;
    }
    std::printf("routes agree on all %ld numbers; fast route %.2f%%, exact route %.2f%%\n", count,
                100.0 * static_cast<double>(fast) / static_cast<double>(count),
                100.0 * static_cast<double>(count - fast) / static_cast<double>(count));
    return true;
}

void scan_and_format(benchmark::State& state) {
    long numbers = 0;
    for (auto _ : state) {
        memory_source source;
        source.reset(corpus());
        const auto scanner = std::make_unique<numecho::number_scanner>(source);
        numecho::echo_numbers(*scanner, [&numbers](const numecho::decimal&, char* line, std::size_t n) {
            benchmark::DoNotOptimize(line);
            benchmark::DoNotOptimize(n);
            ++numbers;
            return true;
        });
    }
    // Seconds per number, printed with an SI prefix: "25n" is 25 ns.
    state.counters["per_number"] =
        benchmark::Counter(static_cast<double>(numbers), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// The host's load moves single runs by a third either way, so nine of them,
// reported as their mean, median, spread and least: the load only ever adds
// time, so the least comes nearest to what the code itself costs.
BENCHMARK(scan_and_format)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (!check_routes()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
