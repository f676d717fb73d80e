#!/usr/bin/env python3
"""Times numecho against the one-write-per-line floor on the benchmark corpus.

usage: run_bench.py BUILD_DIR [--runs N] [--count N]

BUILD_DIR is a build configured with -DNUMECHO_BENCH=ON. The corpus is made in
a temporary folder; numecho's output on it is first checked byte for byte
against lines computed independently (std::from_chars, std::to_chars), then
numecho and the floor are run in alternation, standard output to /dev/null and
to a regular file, and the median time ratio of each is printed, then
numecho's peak resident size."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--count", type=int, default=2000000)
    args = parser.parse_args()
    numecho = os.path.abspath(os.path.join(args.build, "numecho"))
    floor = os.path.abspath(os.path.join(args.build, "bench", "floor"))
    make_corpus = os.path.abspath(os.path.join(args.build, "bench", "make_corpus"))

    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([make_corpus, str(args.count), folder], check=True)
        expected_path = os.path.join(folder, "expected.txt")
        out_path = os.path.join(folder, "out.txt")
        print(f"corpus: {args.count} numbers, {os.path.getsize(os.path.join(folder, 'numbers.txt'))} bytes")

        timed_run(numecho, folder, out_path)
        with open(out_path, "rb") as a, open(expected_path, "rb") as b:
            if a.read() != b.read():
                sys.exit("numecho's output differs from the expected lines")
        print("numecho's output matches the expected lines")

        for target in ("/dev/null", out_path):
            ratios = []
            times = {"numecho": [], "floor": []}
            for _ in range(args.runs):
                t_numecho = timed_run(numecho, folder, target)
                t_floor = timed_run(floor, folder, target)
                times["numecho"].append(t_numecho)
                times["floor"].append(t_floor)
                ratios.append(t_numecho / t_floor)
            label = "/dev/null" if target == "/dev/null" else "a regular file"
            print(f"stdout to {label}: numecho median {statistics.median(times['numecho']):.3f} s, "
                  f"floor median {statistics.median(times['floor']):.3f} s, "
                  f"median ratio {statistics.median(ratios):.3f} over {args.runs} runs each")
        print(f"numecho peak resident size: {peak_resident_kib(numecho, folder)}")


if __name__ == "__main__":
    main()
