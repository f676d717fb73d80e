#!/usr/bin/env python3
"""Times numecho against the one-write-per-line floor on the benchmark corpus.

usage: run_bench.py BUILD_DIR [--runs N] [--count N]

BUILD_DIR is a build configured with -DNUMECHO_BENCH=ON. The corpus is made in
a temporary folder; numecho's output on it is first checked byte for byte
against lines computed independently (std::from_chars, std::to_chars), then
numecho and the floor are run in alternation, standard output to /dev/null and
to a regular file, and the median time ratio of each is printed with numecho's
peak resident size."""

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
        proc = subprocess.Popen([program], cwd=folder, stdin=subprocess.DEVNULL, stdout=out)
        _, status, usage = os.wait4(proc.pid, 0)
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{program} failed with status {status}")
    return elapsed, usage.ru_maxrss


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
            ratios, peaks = [], []
            times = {"numecho": [], "floor": []}
            for _ in range(args.runs):
                t_numecho, peak = timed_run(numecho, folder, target)
                t_floor, _ = timed_run(floor, folder, target)
                times["numecho"].append(t_numecho)
                times["floor"].append(t_floor)
                ratios.append(t_numecho / t_floor)
                peaks.append(peak)
            label = "/dev/null" if target == "/dev/null" else "regular file"
            print(f"stdout to {label}: numecho median {statistics.median(times['numecho']):.3f} s, "
                  f"floor median {statistics.median(times['floor']):.3f} s, "
                  f"median ratio {statistics.median(ratios):.3f} (runs: {args.runs}), "
                  f"numecho peak resident size {max(peaks)} KiB")


if __name__ == "__main__":
    main()
