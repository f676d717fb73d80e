#!/usr/bin/env python3
"""Checks that a build of numecho, for this platform or another, echoes a
large corpus of decimal texts written elsewhere byte for byte as Python's own
float() and "%.6g" do.

usage: platform_agreement.py PROGRAM [--runner CMD] [--crlf] [--source DIR]...

The corpus is every number found in the text files under the source folders
(by default Python's own test suite, /usr/lib/python3*/test, from Debian's
libpython3.*-testsuite package), in file order, one per line, less those
beyond the range of doubles, which would end the echo. PROGRAM is run through
RUNNER (an emulator, or wine64); with --crlf its lines must end in CR LF."""

import argparse
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile

NUMBER = re.compile(rb"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def corpus(sources):
    texts, files = [], 0
    for source in sources:
        for folder, dirs, names in sorted(os.walk(source)):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith((".txt", ".py", ".decTest")):
                    continue
                files += 1
                with open(os.path.join(folder, name), "rb") as f:
                    for token in NUMBER.findall(f.read()):
                        if abs(float(token)) != float("inf"):
                            texts.append(token)
    return texts, files


def echo(command, folder):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=1200)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"{command}: status {result.returncode}, {result.stderr!r}")
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--runner", default="")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--source", action="append")
    args = parser.parse_args()
    sources = args.source or sorted(glob.glob("/usr/lib/python3*/test"))
    texts, files = corpus(sources)
    if len(texts) < 10000:
        sys.exit(f"only {len(texts)} numbers under {sources}: is the Python test suite installed?")

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "numbers.txt"), "wb") as f:
            f.write(b"\n".join(texts) + b"\n")
        got = echo([*shlex.split(args.runner), os.path.abspath(args.program)], folder)

    expected = [b"%.6g" % (float(t) + 0.0) for t in texts] + [b""]
    if args.crlf:
        if got.count(b"\r\n") != len(texts):
            sys.exit(f"{args.program}: its lines do not all end in CR LF")
        got = got.replace(b"\r\n", b"\n")
    lines = got.split(b"\n")
    if lines != expected:
        first = next((k for k, (a, b) in enumerate(zip(lines, expected)) if a != b), min(len(lines), len(expected)))
        text = texts[first] if first < len(texts) else b"(none: the line after the last)"
        gave = lines[first] if first < len(lines) else b"(no line)"
        sys.exit(f"{args.program} differs from Python's %.6g, first on number {first + 1}, {text!r}: "
                 f"{gave!r} where {expected[first] if first < len(expected) else b'(no line)'!r} was due")
    print(f"{len(texts)} numbers from {files} files: {args.program} echoes them byte for byte as Python's %.6g")


if __name__ == "__main__":
    main()
