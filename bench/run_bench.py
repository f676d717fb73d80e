#!/usr/bin/env python3
"""Times numecho against the one-write-per-line floor and two peers on the
benchmark corpus.

usage: run_bench.py BUILD_DIR [--runs N] [--count N] [--chart FILE.svg]

BUILD_DIR is a build configured with -DNUMECHO_BENCH=ON. The corpus is made in
a temporary folder; the output of numecho and of each peer on it is first
checked byte for byte against lines computed independently (std::from_chars,
std::to_chars). Then the programs are run in rounds, standard output to
/dev/null and to a regular file: each round runs every program once, in an
order that rotates from round to round, and each program's time is divided by
the floor's time of the same round. For each program the median and the least
time over the rounds are printed, the median of its ratios to the floor, and
the ratio of its least time to the floor's; then numecho's peak resident size.

The programs:
  floor        writes the expected lines with one write() each, nothing else
  numecho      this build's program
  stdio_echo   C stdio: fscanf("%lf"), printf("%.6g"), fflush per line
  stream_echo  C++ streams: std::ifstream >> double, std::cout << ... << std::endl

With --chart, and where matplotlib is installed (Debian: python3-matplotlib),
the medians and least times are drawn as an SVG; without matplotlib the
script says so and prints its figures all the same."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAMS = ("floor", "numecho", "stdio_echo", "stream_echo")
LABELS = {
    "floor": "floor (one write per line)",
    "numecho": "numecho",
    "stdio_echo": "C stdio (fscanf, printf)",
    "stream_echo": "C++ streams (>>, <<, endl)",
}


def timed_run(program, folder, stdout_path):
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        status = subprocess.run([program], cwd=folder, stdin=subprocess.DEVNULL, stdout=out).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{program} failed with status {status}")
    return elapsed


def peak_resident_kib(program, folder):
    """Peak resident size of one run, as GNU time reports it: a child of this
    script would count the script's own pages from before its exec."""
    if not os.path.exists("/usr/bin/time"):
        return "unknown (install the time package)"
    result = subprocess.run(["/usr/bin/time", "-f", "%M", program], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return f"{result.stderr.strip().splitlines()[-1]} KiB"


def draw_chart(path, results, count, runs):
    """A horizontal bar for each program's median time, a tick for its least,
    one panel for each standard output. Returns False where matplotlib is
    missing."""
    try:
        import matplotlib
    except ImportError:
        return False
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    # The same figures give the same bytes: no date, fixed element ids.
    matplotlib.rcParams["svg.hashsalt"] = "numecho"
    # Text stays text, so that the file is small and its figures can be read.
    matplotlib.rcParams["svg.fonttype"] = "none"
    matplotlib.rcParams["font.size"] = 9
    targets = list(results)
    fig, axes = plt.subplots(len(targets), 1, figsize=(8, 1.6 + 1.1 * len(targets)), sharex=True)
    order = list(reversed(PROGRAMS))
    for ax, target in zip(axes, targets):
        medians = [results[target][p]["median"] * 1e3 for p in order]
        least = [results[target][p]["least"] * 1e3 for p in order]
        colours = ["#2b6cb0" if p == "numecho" else "#a0aec0" for p in order]
        ax.barh(range(len(order)), medians, color=colours)
        ax.plot(least, range(len(order)), "|", color="black", markersize=12)
        for y, p in enumerate(order):
            ratio = results[target][p]["median_ratio"]
            ax.annotate(f"{medians[y]:.0f} ms ({ratio:.2f}x)", (medians[y], y), xytext=(4, 0),
                        textcoords="offset points", va="center")
        ax.set_yticks(range(len(order)), [LABELS[p] for p in order])
        ax.set_title(f"standard output to {target}", loc="left")
        ax.set_xlim(0, max(r["median"] for t in targets for r in results[t].values()) * 1e3 * 1.3)
    axes[-1].set_xlabel(f"ms for {count:,} numbers: the bar is the median of {runs} runs, the tick the least\n"
                        "(in brackets: the median ratio to the floor, paired by round)")
    fig.tight_layout()
    # SVG unless the name asks for another format (.png, .pdf).
    fig.savefig(path, format=None if os.path.splitext(path)[1] else "svg", metadata={"Date": None})
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--count", type=int, default=2000000)
    parser.add_argument("--chart", help="write a chart of the figures to this file (SVG; .png and .pdf also work)")
    args = parser.parse_args()
    paths = {
        "numecho": os.path.abspath(os.path.join(args.build, "numecho")),
        **{p: os.path.abspath(os.path.join(args.build, "bench", p)) for p in PROGRAMS if p != "numecho"},
    }
    make_corpus = os.path.abspath(os.path.join(args.build, "bench", "make_corpus"))

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([make_corpus, str(args.count), folder], check=True)
        expected_path = os.path.join(folder, "expected.txt")
        out_path = os.path.join(folder, "out.txt")
        print(f"corpus: {args.count} numbers, {os.path.getsize(os.path.join(folder, 'numbers.txt'))} bytes")

        with open(expected_path, "rb") as f:
            expected = f.read()
        for program in PROGRAMS:
            timed_run(paths[program], folder, out_path)
            with open(out_path, "rb") as f:
                if f.read() != expected:
                    sys.exit(f"{program}'s output differs from the expected lines")
        print("the output of every program matches the expected lines")

        results = {}
        for target in ("/dev/null", out_path):
            times = {p: [] for p in PROGRAMS}
            ratios = {p: [] for p in PROGRAMS}
            for k in range(args.runs):
                round_times = {}
                for j in range(len(PROGRAMS)):
                    program = PROGRAMS[(k + j) % len(PROGRAMS)]
                    round_times[program] = timed_run(paths[program], folder, target)
                for p in PROGRAMS:
                    times[p].append(round_times[p])
                    ratios[p].append(round_times[p] / round_times["floor"])
            label = "/dev/null" if target == "/dev/null" else "a regular file"
            results[label] = {
                p: {
                    "median": statistics.median(times[p]),
                    "least": min(times[p]),
                    "median_ratio": statistics.median(ratios[p]),
                    "least_ratio": min(times[p]) / min(times["floor"]),
                }
                for p in PROGRAMS
            }
            print(f"stdout to {label}, {args.runs} rounds:")
            for p in PROGRAMS:
                r = results[label][p]
                print(f"  {p:12} median {r['median']:.3f} s, least {r['least']:.3f} s; "
                      f"against the floor: median ratio {r['median_ratio']:.3f}x, "
                      f"ratio of the least {r['least_ratio']:.3f}x")
        print(f"numecho peak resident size: {peak_resident_kib(paths['numecho'], folder)}")

    if args.chart:
        if draw_chart(args.chart, results, args.count, args.runs):
            print(f"chart: {args.chart}")
        else:
            print("chart: not drawn, matplotlib is not installed (Debian: python3-matplotlib)")


if __name__ == "__main__":
    main()
