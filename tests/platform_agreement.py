#!/usr/bin/env python3
"""Checks that a build of numecho echoes the oracle's corpus byte for byte as
Python's float() and "%.6g" write it, both correctly rounded on every
platform, so that no build of numecho decides what is right.

usage: platform_agreement.py PROGRAM [--runner CMD] [--crlf] [--source DIR]... [--seed N]

The corpus is made by oracle_corpus.py from its seed, the same on every
machine and under every Python 3: over 400,000 distinct texts in named
families, and at its end the smallest decimal beyond the range of doubles,
where the echo must end, and two numbers after it. It prints the corpus's
digest and count, so that two machines can be compared at a glance.
--source adds the numbers found in the files under DIR (those beyond the
range left out), after the families; the digest then differs. --seed makes
another corpus of the same families.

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

HERE = os.path.dirname(os.path.abspath(__file__))
# Nothing is written beside it: the checkout stays as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import oracle_corpus  # noqa: E402

NUMBER = re.compile(rb"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def found_numbers(sources):
    texts = []
    for source in sources:
        for folder, dirs, names in sorted(os.walk(source)):
            dirs.sort()
            for name in sorted(names):
                with open(os.path.join(folder, name), "rb") as f:
                    texts.extend(t.decode() for t in NUMBER.findall(f.read()))
    return texts


def shown(text):
    return repr(text) if len(text) <= 80 else f"{text[:40]!r}...{text[-30:]!r} ({len(text)} characters)"


def echo(command, folder):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=1200)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"{command}: status {result.returncode}, {result.stderr[:2000]!r}")
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runner", default="")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--source", action="append", default=[])
    parser.add_argument("--seed", type=int, default=oracle_corpus.SEED)
    args = parser.parse_args()
    found = found_numbers(args.source)
    if args.source and not found:
        sys.exit(f"no numbers in the files under {args.source}")
    entries = oracle_corpus.corpus(args.seed, found)
    texts = [text for text, _ in entries]
    data = oracle_corpus.file_bytes(texts)
    digest = oracle_corpus.digest(data)
    families = ", ".join(f"{name} {n:,}" for name, n in oracle_corpus.counts(entries).items())
    print(f"corpus {digest}: {len(texts):,} distinct numbers from seed {args.seed} ({families})", flush=True)

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "numbers.txt"), "wb") as f:
            f.write(data)
        out = echo([*shlex.split(args.runner), os.path.abspath(args.program)], folder)

    # Adding 0.0 turns -0 into 0.
    expected = [b"%.6g" % (float(t) + 0.0) for t in texts]
    if args.crlf:
        if out.count(b"\r\n") != out.count(b"\n"):
            sys.exit(f"{args.program}: its lines do not all end in CR LF")
        out = out.replace(b"\r\n", b"\n")
    got = out.split(b"\n")
    if got[-1] != b"":
        sys.exit(f"{args.program}: its output does not end in a line end")
    got.pop()
    for k, (line, want) in enumerate(zip(got, expected)):
        if line != want:
            sys.exit(f"{args.program}: number {k + 1} of corpus {digest}, of the family {entries[k][1]},"
                     f" {shown(texts[k])}, gives {line!r} where Python gives {want!r}")
    if len(got) > len(expected):
        sys.exit(f"{args.program}: {len(got)} lines for {len(expected)} numbers: it went on past"
                 f" {shown(oracle_corpus.beyond_range_ending()[0])}, beyond the range of doubles")
    if len(got) < len(expected):
        sys.exit(f"{args.program}: {len(got)} lines for {len(expected)} numbers: it stopped before"
                 f" number {len(got) + 1}, {shown(texts[len(got)])}")
    print(f"{args.program} echoes them byte for byte as Python's float() and %.6g, and ends at the number"
          " beyond the range of doubles")


if __name__ == "__main__":
    main()
