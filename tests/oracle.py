#!/usr/bin/env python3
"""Checks that a build of numecho echoes the oracle's corpus byte for byte as
Python's float() and "%.6g" write it, both correctly rounded on every
platform, so that no build of numecho decides what is right.

usage: oracle.py PROGRAM [--runner CMD] [--crlf] [--corpus FILE | --source DIR... | --seed N]

The corpus is made by oracle_corpus.py from its seed, the same on every
machine and under every Python 3, or read from the FILE that its --out
wrote: files of numbers, each echoed in a run of its own. The main one
holds over a million distinct texts in named families, separated by every
kind of white space, and at its end the smallest decimal beyond the range
of doubles, where the echo must end, and two numbers after it; each of the
others holds a few of those and then another text that must end the echo,
and numbers after it. Every run must end with status 0 and nothing on
standard error. It prints the corpus's digest and count, so that two
machines can be compared at a glance. --source adds the numbers found in
the files under DIR (those beyond the range left out), after the families;
the digest then differs. --seed makes another corpus of the same families.

PROGRAM is run through RUNNER (an emulator, wine64, or node with the WASI
runner); with --crlf its lines must end in CR LF. Every build's tests run
it, with the emulator of the build's toolchain as RUNNER
(tests/CMakeLists.txt)."""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

import oracle_corpus
from oracle_corpus import line


def found_numbers(sources):
    texts = []
    for source in sources:
        for folder, dirs, names in sorted(os.walk(source)):
            dirs.sort()
            for name in sorted(names):
                with open(os.path.join(folder, name), "rb") as f:
                    texts.extend(t.decode() for t in oracle_corpus.NUMBER.findall(f.read()))
    return texts


def shown(text):
    return repr(text) if len(text) <= 80 else f"{text[:40]!r}...{text[-30:]!r} ({len(text)} characters)"


def expected_lines(run):
    """The lines that Python's float() and "%.6g" give for the run's
    numbers."""
    return [line(float(text)) for text in run.texts()]


def separator_before(run, k):
    """The white space before the run's number k (from 0) in its file."""
    starts = [m.span() for _, m in zip(range(k + 1), re.finditer(rb"[^ \t\n\v\f\r]+", run.data))]
    return run.data[starts[k - 1][1]:starts[k][0]] if k else b""


def disagreement(run, expected, out, crlf=False):
    """What is wrong with out as the program's output on the run, or None:
    every line must be the expected line of its number, and there must be
    no more and no fewer."""
    if crlf:
        if out.count(b"\r\n") != out.count(b"\n"):
            return "its lines do not all end in CR LF"
        out = out.replace(b"\r\n", b"\n")
    got = out.split(b"\n")
    if got[-1] != b"":
        return "its output does not end in a line end"
    got.pop()
    if got == expected:
        return None
    for k, (line, want) in enumerate(zip(got, expected)):
        if line != want:
            return (f"number {k + 1}, of the family {run.entries[k][1]}, {shown(run.entries[k][0])},"
                    f" gives {line!r} where Python gives {want!r}")
    if len(got) > len(expected):
        return (f"{len(got)} lines for {len(expected)} numbers: it went on past {run.ending},"
                f" {shown(run.stop)}")
    return (f"{len(got)} lines for {len(expected)} numbers: it stopped before number {len(got) + 1},"
            f" {shown(run.entries[len(got)][0])}, after the white space {separator_before(run, len(got))!r}")


def echo(command, folder):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=1200)
    if result.returncode != 0 or result.stderr:
        return None, f"status {result.returncode}, {result.stderr[:2000]!r}"
    return result.stdout, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runner", default="")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--corpus")
    parser.add_argument("--source", action="append", default=[])
    parser.add_argument("--seed", type=int, default=oracle_corpus.SEED)
    args = parser.parse_args()
    found = found_numbers(args.source)
    if args.source and not found:
        sys.exit(f"no numbers in the files under {args.source}")
    if args.corpus and (found or args.seed != oracle_corpus.SEED):
        sys.exit("--corpus holds the corpus of the fixed seed alone: leave it out with --source or --seed")
    if args.corpus and not os.path.exists(args.corpus):
        sys.exit(f"{args.corpus}: no such file; the build makes it with the tests (cmake --build)")
    made = oracle_corpus.load(args.corpus) if args.corpus else oracle_corpus.runs(args.seed, found)
    main_run = made[0]
    families = ", ".join(f"{name} {n:,}" for name, n in oracle_corpus.counts(main_run.entries).items())
    print(f"corpus {oracle_corpus.digest(made)}: {len(main_run.entries):,} distinct numbers from seed {args.seed}"
          f" ({families}), and {len(made) - 1} runs that end otherwise", flush=True)

    command = [*shlex.split(args.runner), os.path.abspath(args.program)]
    failed = 0
    for run in made:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "numbers.txt"), "wb") as f:
                f.write(run.data)
            out, wrong = echo(command, folder)
        if out is not None:
            wrong = disagreement(run, expected_lines(run), out, args.crlf)
        if wrong:
            failed += 1
            print(f"{args.program}: run {run.name}, which ends at {run.ending}: {wrong}", flush=True)
    if failed:
        sys.exit(f"{args.program}: {failed} of {len(made)} runs went wrong")
    print(f"{args.program} echoes them byte for byte as Python's float() and %.6g, across every kind of white"
          f" space, and ends where each run must end, with status 0 and nothing on standard error")


if __name__ == "__main__":
    main()
