#!/usr/bin/env python3
"""Runs numecho on hostile data files that this script generates (none is kept):
checks that each output is right, and prints the peak resident size and the
time per megabyte, which must stay flat as the files grow.

usage: hostile.py NUMECHO [--sizes 10,100,1000]

Sizes are in MB, for the kinds of file that scale: whitespace, one long
number, many numbers. The other kinds have a fixed shape: NUL bytes and bytes
of 0x80 and above, an exponent of 10^6 digits, 0e followed by 10^6 digits,
10^6 leading zeros before a value. Needs GNU time (/usr/bin/time)."""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
import time

MB = 1000 * 1000
CHUNK = 1 << 20


def write_file(path, pieces):
    """Writes the byte strings that the iterable yields; returns the size."""
    size = 0
    with open(path, "wb") as f:
        for piece in pieces:
            f.write(piece)
            size += len(piece)
    return size


def repeated(block, total):
    """block repeated to make about total bytes, in chunks."""
    chunk = block * max(1, CHUNK // len(block))
    count = total // len(block)
    whole, rest = divmod(count, len(chunk) // len(block))
    for _ in range(whole):
        yield chunk
    yield block * rest


def run(numecho, folder):
    """Runs numecho in folder; returns (sha256 and length of its output,
    status, peak KiB, seconds)."""
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", numecho], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    digest, length = hashlib.sha256(), 0
    while chunk := proc.stdout.read(CHUNK):
        digest.update(chunk)
        length += len(chunk)
    err = proc.stderr.read().decode()
    status = proc.wait()
    elapsed = time.perf_counter() - start
    lines = err.strip().splitlines()
    return (digest.hexdigest(), length), status, int(lines[-1]), elapsed, "\n".join(lines[:-1])


def expected_digest(pieces):
    digest, length = hashlib.sha256(), 0
    for piece in pieces:
        digest.update(piece)
        length += len(piece)
    return digest.hexdigest(), length


def check(name, numecho, folder, content, expected_output, failures):
    data = os.path.join(folder, "numbers.txt")
    size = write_file(data, content())
    output, status, peak, elapsed, err = run(numecho, folder)
    os.remove(data)
    ok = output == expected_digest(expected_output()) and status == 0 and err == ""
    if not ok:
        failures.append(name)
    per_mb = elapsed / (size / MB) if size >= MB else float("nan")
    print(f"{'ok  ' if ok else 'FAIL'} {name:44s} {size / MB:9.1f} MB  {elapsed:7.2f} s  "
          f"{per_mb:7.4f} s/MB  peak {peak} KiB", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("numecho")
    parser.add_argument("--sizes", default="10,100,1000")
    args = parser.parse_args()
    numecho = os.path.abspath(args.numecho)
    sizes = [int(s) for s in args.sizes.split(",")]
    failures = []
    numbers_block = b"1.5\n-2e-3 123456789\t0.000012345678\r\n"
    numbers_out = b"1.5\n-0.002\n1.23457e+08\n1.23457e-05\n"
    with tempfile.TemporaryDirectory() as folder:
        for mb in sizes:
            n = mb * MB
            check(f"whitespace", numecho, folder, lambda: repeated(b" \t\r\n\v\f  ", n), lambda: [], failures)
            check(f"one number: 1, zeros, e-count", numecho, folder,
                  lambda: [b"1", *repeated(b"0", n), b"e-%d\n" % n], lambda: [b"1\n"], failures)
            check(f"one number: 0., zeros, 123e+(count+1)", numecho, folder,
                  lambda: [b"0.", *repeated(b"0", n), b"123e+%d\n" % (n + 1)], lambda: [b"1.23\n"], failures)
            blocks = n // len(numbers_block)
            check(f"many numbers ({blocks * 4} numbers)", numecho, folder,
                  lambda: repeated(numbers_block, blocks * len(numbers_block)),
                  lambda: repeated(numbers_out, blocks * len(numbers_out)), failures)
        check("10^7 numbers", numecho, folder, lambda: repeated(b"-7.25\n", 10**7 * 6),
              lambda: repeated(b"-7.25\n", 10**7 * 6), failures)
        check("NUL bytes after numbers", numecho, folder, lambda: [b"1 2", *repeated(b"\0", 100 * MB)],
              lambda: [b"1\n2\n"], failures)
        check("bytes 0x80 and above after numbers", numecho, folder,
              lambda: [b"3\n4 ", *repeated(bytes(range(0x80, 0x100)), 100 * MB)], lambda: [b"3\n4\n"], failures)
        check("exponent of 10^6 digits, out of range", numecho, folder, lambda: [b"5 1e", b"9" * 10**6],
              lambda: [b"5\n"], failures)
        check("exponent of -10^6 digits, zero", numecho, folder, lambda: [b"1e-", b"9" * 10**6, b" 6"],
              lambda: [b"0\n6\n"], failures)
        check("exponent of 10^6 zeros then 1", numecho, folder, lambda: [b"1e+", b"0" * 10**6, b"1"],
              lambda: [b"10\n"], failures)
        check("0e followed by 10^6 digits", numecho, folder, lambda: [b"0e", b"7" * 10**6, b"\n8"],
              lambda: [b"0\n8\n"], failures)
        check("10^6 leading zeros before a value", numecho, folder, lambda: [b"0" * 10**6, b"42.5\n"],
              lambda: [b"42.5\n"], failures)
    if failures:
        sys.exit(f"failed: {', '.join(failures)}")


if __name__ == "__main__":
    main()
