// Echoes whole domains of numbers through numecho's scanner and echo loop, on
// every CPU the process may use, and holds each line to the C library's
// strtod and "%.6g":
//
// - shortest: every finite float of either sign, both zeros included, as
//   std::to_chars writes it shortest (the text that reads back as that
//   float: "0.1", "-3.4028235e+38");
// - 17-digit: the same floats as "%.17g" writes their values as doubles
//   (std::to_chars in general notation, 17 digits, trailing zeros dropped):
//   "0.10000000149011612", "3.4028234663852886e+38", texts that read back as
//   exactly that double;
// - ties: every six-digit tie d.ddddd5eE of either sign, for each exponent E
//   from -324, the lowest at which a tie reads as a double other than zero,
//   to 308, at which the ties above the largest double are out of range
//   and end the echo.
//
// The C library's conversions are correctly rounded where they are glibc's
// (every Linux build of numecho); exhaustive_reference.py holds a
// strided sample of the reference lines to Python's float() and '%.6g',
// another implementation, with --list.
//
// It stops at the first difference that it meets and shows the text, the
// line expected and the line numecho printed, with status 1. Each thread
// echoes a batch of a few thousand texts, one per line, with one scanner
// over the batch in memory; a tie out of range ends its batch, as it ends
// the echo there. --stride N --offset K takes only the texts whose index in
// their family is K modulo N, the slice that ctest runs. --wrong-line I
// changes the reference line of each family's text of index I (its last
// character), so that the check must fail there: ctest's
// exhaustive_slice_fails holds it to that.
//
// usage: exhaustive_echo [--stride N] [--offset K] [--only FAMILY] [--threads N] [--wrong-line I] [--list]

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if __has_include(<sched.h>)
#include <sched.h>
#endif

#include "byte_source.h"
#include "echo_numbers.h"
#include "echo_support.h"
#include "number_scanner.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The finite floats of one sign, +0 to the largest, in the order of their
// bits: 0 to 0x7F7FFFFF.
constexpr std::uint64_t floats_of_one_sign = 0x7F800000;

// The ties of one sign: 900,000 six-digit heads (1.00000 to 9.99999) at each
// exponent.
constexpr int lowest_tie_exponent = -324;
constexpr int highest_tie_exponent = 308;
constexpr std::uint64_t tie_heads = 900000;
constexpr std::uint64_t ties_of_one_sign = tie_heads * (highest_tie_exponent - lowest_tie_exponent + 1);

enum class family { shortest, digits17, ties };
constexpr family families[] = {family::shortest, family::digits17, family::ties};

const char* name(family f) {
    switch (f) {
        case family::shortest:
            return "shortest";
        case family::digits17:
            return "17-digit";
        case family::ties:
            return "ties";
    }
    return "?";
}

// How many texts the family has, both signs: its indexes run from 0 to this.
std::uint64_t family_size(family f) { return 2 * (f == family::ties ? ties_of_one_sign : floats_of_one_sign); }

// The longest text or line, with room to spare: "-1.1754942106924411e-38".
constexpr std::size_t text_room = 48;

// Writes the text of the family's number at index, without a terminating
// null; returns its length. The first half of each family is positive, the
// second its negatives in the same order. A float's text reads as that
// float, so the 17-digit text gets its digits from the float's value as a
// double, which it is exactly.
std::size_t write_text(family f, std::uint64_t index, char* out) {
    const std::uint64_t half = family_size(f) / 2;
    const bool negative = index >= half;
    const std::uint64_t i = index % half;
    char* const end = out + text_room;
    if (f == family::ties) {
        char* p = out;
        if (negative) *p++ = '-';
        // The six digits of the head, then the tie's 5.
        char head[8];
        (void)std::to_chars(head, head + sizeof head, 100000 + i % tie_heads);
        p[0] = head[0];
        p[1] = '.';
        std::memcpy(p + 2, head + 1, 5);
        p[7] = '5';
        p[8] = 'e';
        const int exponent = lowest_tie_exponent + static_cast<int>(i / tie_heads);
        return static_cast<std::size_t>(std::to_chars(p + 9, end, exponent).ptr - out);
    }
    const auto bits = static_cast<std::uint32_t>(i | (negative ? std::uint64_t{1} << 31 : 0));
    const auto value = std::bit_cast<float>(bits);
    const std::to_chars_result written =
        f == family::shortest ? std::to_chars(out, end, value)
                              : std::to_chars(out, end, static_cast<double>(value), std::chars_format::general, 17);
    return static_cast<std::size_t>(written.ptr - out);
}

struct difference {
    family f;
    std::uint64_t index;
    std::string text;
    std::string expected;  // the line without its line feed, or why there is none
    std::string printed;
};

struct options {
    std::uint64_t stride = 1;
    std::uint64_t offset = 0;
    std::vector<family> only;
    unsigned threads = 0;
    std::optional<std::uint64_t> wrong_line;
    bool list = false;
};

// The family's indexes that the slice takes: offset, offset + stride, ...
std::uint64_t slice_count(const options& o, family f) {
    const std::uint64_t size = family_size(f);
    return o.offset < size ? (size - o.offset - 1) / o.stride + 1 : 0;
}

// The work: the slice's texts of each family in turn, cut into chunks that
// the threads take in order.
class plan {
public:
    static constexpr std::uint64_t chunk = 1 << 16;

    explicit plan(const options& o) : o_(o) {
        for (family f : families) {
            if (!o.only.empty() && std::find(o.only.begin(), o.only.end(), f) == o.only.end()) continue;
            const std::uint64_t count = slice_count(o, f);
            parts_.push_back({f, count, chunks_});
            chunks_ += (count + chunk - 1) / chunk;
            texts_ += count;
        }
    }

    struct part {
        family f;
        std::uint64_t count;        // texts of the slice
        std::uint64_t first_chunk;  // the chunks before this family's
    };
    const std::vector<part>& parts() const { return parts_; }
    std::uint64_t chunks() const { return chunks_; }
    std::uint64_t texts() const { return texts_; }
    const options& opts() const { return o_; }

    // The family of chunk c, and the range of its texts within the slice.
    struct span {
        family f;
        std::uint64_t begin, end;
    };
    span locate(std::uint64_t c) const {
        for (const part& p : parts_) {
            const std::uint64_t within = c - p.first_chunk;
            if (within < (p.count + chunk - 1) / chunk) {
                return {p.f, within * chunk, std::min(p.count, (within + 1) * chunk)};
            }
        }
        return {family::shortest, 0, 0};
    }

private:
    options o_;
    std::vector<part> parts_;
    std::uint64_t chunks_ = 0;
    std::uint64_t texts_ = 0;
};

// What the threads share: the next chunk, the texts done, the first
// difference found. The counts are held under the mutex, not in atomics of
// 64 bits, which 32-bit MIPS and ARMv5TE have only through libatomic; a
// thread takes it once a batch.
class shared_state {
public:
    std::atomic<bool> failed{false};

    std::uint64_t take_chunk() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return next_chunk_++;
    }
    void add_done(std::uint64_t n) {
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ += n;
    }
    std::uint64_t done() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }
    void report(difference d) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!first_ || std::pair(d.f, d.index) < std::pair(first_->f, first_->index)) first_ = std::move(d);
        failed = true;
    }
    // Once the threads have ended.
    const std::optional<difference>& first() const { return first_; }

private:
    std::mutex mutex_;
    std::uint64_t next_chunk_ = 0;
    std::uint64_t done_ = 0;
    std::optional<difference> first_;
};

std::string duration_text(double seconds) {
    const long long s = std::llround(seconds);
    char text[48];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
    } else if (s >= 60) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld s", s);
    }
    return text;
}

bool standard_error_is_a_terminal() {
#if __has_include(<unistd.h>)
    return isatty(2) != 0;
#else
    return false;
#endif
}

// The CPUs this process may run on: its affinity mask, which taskset, a
// container's cpuset or a CI runner's limit narrow below the hardware's
// count; the hardware's where the mask cannot be read.
unsigned usable_cpus() {
#if defined(CPU_COUNT)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Progress on standard error, from the main thread between its batches: on
// a terminal one line rewritten each second, elsewhere a line every ten
// seconds.
class progress {
public:
    progress(const plan& p, shared_state& s)
        : plan_(p), shared_(s), terminal_(standard_error_is_a_terminal()), every_(terminal_ ? 1 : 10) {}

    clock_type::time_point start() const { return start_; }

    void tick() {
        const auto now = clock_type::now();
        if (now < next_) return;
        next_ = now + every_;
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        const double part =
            static_cast<double>(shared_.done()) / static_cast<double>(std::max<std::uint64_t>(plan_.texts(), 1));
        const std::string left = part > 0 ? duration_text(elapsed / part - elapsed) : std::string("?");
        std::fprintf(stderr, "%s%5.1f%% of %llu texts, %s gone, about %s left%s", terminal_ ? "\r" : "", 100 * part,
                     static_cast<unsigned long long>(plan_.texts()), duration_text(elapsed).c_str(), left.c_str(),
                     terminal_ ? "   " : "\n");
        std::fflush(stderr);
        shown_ = true;
    }
    ~progress() {
        if (terminal_ && shown_) std::fputc('\n', stderr);
    }
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;

private:
    const plan& plan_;
    shared_state& shared_;
    bool terminal_;
    std::chrono::seconds every_;
    clock_type::time_point start_ = clock_type::now();
    clock_type::time_point next_ = start_ + every_;
    bool shown_ = false;
};

std::string without_line_feed(const char* line, std::size_t n) {
    return n > 0 && line[n - 1] == '\n' ? std::string(line, n - 1) : std::string(line, n);
}

// One thread's batch: the texts, one per line, and the line that each
// should give.
class worker {
public:
    explicit worker(const plan& p, shared_state& s) : plan_(p), shared_(s) {
        texts_.reserve(batch * (text_room + 1));
        expected_.reserve(batch * text_room);
        text_starts_.reserve(batch + 1);
        line_starts_.reserve(batch + 1);
    }

    // Echoes chunks until none is left or a thread has found a difference;
    // shows the progress after each batch if given it.
    void run(progress* shown) {
        for (;;) {
            if (shared_.failed) return;
            const std::uint64_t c = shared_.take_chunk();
            if (c >= plan_.chunks()) return;
            const plan::span s = plan_.locate(c);
            for (std::uint64_t k = s.begin; k < s.end && !shared_.failed;) {
                const std::uint64_t next = echo_batch(s.f, k, std::min(s.end, k + batch));
                shared_.add_done(next - k);
                k = next;
                if (shown != nullptr) shown->tick();
            }
        }
    }

private:
    static constexpr std::uint64_t batch = 4096;

    // Echoes the texts of the slice from begin, up to end or the first that
    // is out of range, which ends the batch; returns where the next batch
    // starts.
    std::uint64_t echo_batch(family f, std::uint64_t begin, std::uint64_t end) {
        texts_.clear();
        expected_.clear();
        text_starts_.clear();
        line_starts_.clear();
        indexes_.clear();
        bool ends_out_of_range = false;
        char text[text_room + 1];
        char line[text_room];
        std::uint64_t k = begin;
        while (k < end && !ends_out_of_range) {
            const std::uint64_t index = plan_.opts().offset + k * plan_.opts().stride;
            const std::size_t n = write_text(f, index, text);
            text[n] = '\0';
            const std::size_t m = reference_line(text, line);
            if (index == plan_.opts().wrong_line && m > 1) line[m - 2] = line[m - 2] == '1' ? '2' : '1';
            text_starts_.push_back(texts_.size());
            texts_.append(text, n).push_back('\n');
            indexes_.push_back(index);
            line_starts_.push_back(expected_.size());
            expected_.append(line, m);
            ends_out_of_range = m == 0;
            ++k;
        }
        text_starts_.push_back(texts_.size());
        line_starts_.push_back(expected_.size());

        source_.reset(texts_);
        scanner_.emplace(source_);
        std::size_t lines = 0;
        std::optional<difference> found;
        const numecho::echo_end how =
            numecho::echo_numbers(*scanner_, [&](const numecho::decimal&, const char* printed, std::size_t n) {
                const std::string_view want = expected_line(lines);
                if (want.empty() || std::string_view(printed, n) != want) {
                    // A line past the last text is charged to the last.
                    found = make_difference(f, std::min(lines, indexes_.size() - 1), without_line_feed(printed, n));
                    return false;
                }
                ++lines;
                return true;
            });
        const std::size_t texts = indexes_.size();
        const numecho::echo_end want_end = ends_out_of_range ? numecho::echo_end::out_of_range : numecho::echo_end::end;
        if (!found && (how != want_end || lines != (ends_out_of_range ? texts - 1 : texts))) {
            found = make_difference(f, std::min(lines, texts - 1),
                                    std::string("nothing: the echo ended there (") + echo_end_text(how) + ")");
        }
        if (found) shared_.report(std::move(*found));
        return k;
    }

    std::string_view expected_line(std::size_t i) const {
        if (i >= indexes_.size()) return {};
        return std::string_view(expected_).substr(line_starts_[i], line_starts_[i + 1] - line_starts_[i]);
    }

    difference make_difference(family f, std::size_t i, std::string printed) const {
        const std::string_view want = expected_line(i);
        return {f, indexes_[i], texts_.substr(text_starts_[i], text_starts_[i + 1] - text_starts_[i] - 1),
                want.empty() ? "nothing: the number is out of range, and the echo ends there"
                             : without_line_feed(want.data(), want.size()),
                std::move(printed)};
    }

    const plan& plan_;
    shared_state& shared_;
    std::string texts_;
    std::string expected_;
    std::vector<std::size_t> text_starts_;
    std::vector<std::size_t> line_starts_;
    std::vector<std::uint64_t> indexes_;
    memory_source source_;
    std::optional<numecho::number_scanner> scanner_;
};

// Writes each text of the slice with its family, its index and its
// reference line, "family<TAB>index<TAB>text<TAB>line", one a line, in the
// order of the families and their indexes; a text out of range has "out of
// range" for its line.
void list(const plan& p) {
    char text[text_room + 1];
    char line[text_room];
    for (const plan::part& part : p.parts()) {
        for (std::uint64_t k = 0; k < part.count; ++k) {
            const std::uint64_t index = p.opts().offset + k * p.opts().stride;
            const std::size_t n = write_text(part.f, index, text);
            text[n] = '\0';
            const std::size_t m = reference_line(text, line);
            std::printf("%s\t%llu\t%s\t%.*s\n", name(part.f), static_cast<unsigned long long>(index), text,
                        m ? static_cast<int>(m - 1) : 12, m ? line : "out of range");
        }
    }
}

std::optional<std::uint64_t> number_argument(const char* text) {
    std::uint64_t n = 0;
    const char* end = text + std::strlen(text);
    const std::from_chars_result r = std::from_chars(text, end, n);
    if (r.ec != std::errc{} || r.ptr != end) return std::nullopt;
    return n;
}

std::optional<options> parse(int argc, char** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--list") {
            o.list = true;
            continue;
        }
        if (i + 1 == argc) return std::nullopt;
        const char* value = argv[++i];
        if (a == "--only") {
            const auto f = std::find_if(std::begin(families), std::end(families),
                                        [&](family g) { return std::string_view(name(g)) == value; });
            if (f == std::end(families)) return std::nullopt;
            o.only.push_back(*f);
            continue;
        }
        const std::optional<std::uint64_t> n = number_argument(value);
        if (!n) return std::nullopt;
        if (a == "--stride" && *n > 0) {
            o.stride = *n;
        } else if (a == "--offset") {
            o.offset = *n;
        } else if (a == "--threads" && *n > 0 && *n <= 1024) {
            o.threads = static_cast<unsigned>(*n);
        } else if (a == "--wrong-line") {
            o.wrong_line = *n;
        } else {
            return std::nullopt;
        }
    }
    if (o.offset >= o.stride) return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<options> o = parse(argc, argv);
    if (!o) {
        std::fprintf(stderr,
                     "usage: exhaustive_echo [--stride N] [--offset K] [--only shortest|17-digit|ties]... "
                     "[--threads N] [--wrong-line I] [--list]\n"
                     "  K below N; --list writes each text and its reference line instead of echoing\n");
        return 2;
    }
    const plan p(*o);
    if (o->list) {
        list(p);
        return 0;
    }
    const unsigned threads = o->threads ? o->threads : usable_cpus();
    std::fprintf(stderr,
                 "exhaustive_echo: 1 text in %llu, from index %llu:", static_cast<unsigned long long>(o->stride),
                 static_cast<unsigned long long>(o->offset));
    for (const plan::part& part : p.parts()) {
        std::fprintf(stderr, " %s %llu,", name(part.f), static_cast<unsigned long long>(part.count));
    }
    std::fprintf(stderr, " %llu texts on %u threads\n", static_cast<unsigned long long>(p.texts()), threads);

    shared_state shared;
    double elapsed = 0;
    {
        // The main thread is one of the workers: with --threads 1 no other
        // thread is made.
        progress shown(p, shared);
        std::vector<std::unique_ptr<worker>> workers;
        workers.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) workers.push_back(std::make_unique<worker>(p, shared));
        std::vector<std::thread> running;
        running.reserve(threads);
        for (unsigned t = 1; t < threads; ++t) running.emplace_back(&worker::run, workers[t].get(), nullptr);
        workers[0]->run(&shown);
        for (std::thread& t : running) t.join();
        elapsed = std::chrono::duration<double>(clock_type::now() - shown.start()).count();
    }

    if (shared.first()) {
        const difference& d = *shared.first();
        std::fprintf(stderr,
                     "exhaustive_echo: DIFFERENCE in %s, index %llu\n"
                     "  text:     %s\n  expected: %s\n  printed:  %s\n",
                     name(d.f), static_cast<unsigned long long>(d.index), d.text.c_str(), d.expected.c_str(),
                     d.printed.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "exhaustive_echo: all %llu texts echoed as the reference has them, in %s (%.1f s) on %u threads\n",
                 static_cast<unsigned long long>(p.texts()), duration_text(elapsed).c_str(), elapsed, threads);
    return 0;
}
