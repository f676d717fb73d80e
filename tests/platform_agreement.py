#!/usr/bin/env python3
"""Checks that a build of numecho echoes a large corpus of decimal texts byte
for byte as Python's float() and "%.6g" write them, both correctly rounded on
every platform, so that no build of numecho decides what is right.

usage: platform_agreement.py PROGRAM [--runner CMD] [--crlf] [--source DIR]... [--seed N]

The corpus is every number found in the text files under the source folders
(by default Python's own test suite, /usr/lib/python3*/test, from Debian's
libpython3.*-testsuite package), in file order, then numbers made here from
the seed: exact six-digit midpoints (the seventh significant digit a 5, then
nothing) at every power of ten from 1e-330 to 1e308, in four spellings (seven
digits, sixteen digits, an integer mantissa with an exponent, and plain
notation), with the doubles nearest each and the decimals just either side of
it. Numbers beyond the range of doubles, which would end the echo, are left
out. PROGRAM is run through RUNNER (an emulator, wine64, or node with the WASI
runner); with --crlf its lines must end in CR LF.

Every build's tests run it, with the emulator of the build's toolchain as
RUNNER (tests/CMakeLists.txt). Where the default corpus is missing it exits
with 77, skipped, but fails when the environment sets CI."""

import argparse
import glob
import math
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

NUMBER = re.compile(rb"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def found_numbers(sources):
    texts, files = [], 0
    for source in sources:
        for folder, dirs, names in sorted(os.walk(source)):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith((".txt", ".py", ".decTest")):
                    continue
                files += 1
                with open(os.path.join(folder, name), "rb") as f:
                    texts.extend(NUMBER.findall(f.read()))
    return texts, files


def spellings(digits, power):
    """The number 0.d1d2d3... * 10^(power + 1), digits a string of seven
    significant digits, written four ways."""
    seven = f"{digits[0]}.{digits[1:]}e{power}"
    sixteen = f"{digits[0]}.{digits[1:]}{'0' * 9}e{power}"
    integer = f"{digits}e{power - 6}"
    if power >= 6:
        plain = digits + "0" * (power - 6)
    elif power >= 0:
        plain = f"{digits[:power + 1]}.{digits[power + 1:]}"
    else:
        plain = f"0.{'0' * (-power - 1)}{digits}"
    return [seven, sixteen, integer, plain]


def near_a_binary_midpoint(m, e):
    """Whether m * 10^e lies within 2^-11 of a unit in the last place of a
    midpoint between two doubles: there, a conversion that rounds first to
    64 bits (x87) and then to 53 can go the wrong way."""
    p, q = m * 10 ** max(e, 0), 10 ** max(-e, 0)
    # The place of the last bit: 2^52 <= x / 2^b < 2^53, and no lower than
    # the subnormals' 2^-1074.
    b = max(p.bit_length() - q.bit_length() - 53, -1074)
    while True:
        a, c = (p, q << b) if b >= 0 else (p << -b, q)
        whole, rest = divmod(a, c)
        if whole < 1 << 53 or b == -1074:
            break
        b += 1
    if whole < 1 << 52 and b > -1074:
        b -= 1
        a, c = (p, q << b) if b >= 0 else (p << -b, q)
        whole, rest = divmod(a, c)
    return abs(2 * rest - c) << 11 <= c


def midpoints(seed, per_power=8, hard_per_power=2):
    rng = random.Random(seed)
    texts = []
    for power in range(-330, 309):
        chosen = [str(rng.randrange(100000, 1000000)) + "5" for _ in range(per_power)]
        # And some that lie near a midpoint between doubles too, found by trial.
        hard = 0
        for _ in range(4000):
            digits = str(rng.randrange(100000, 1000000)) + "5"
            if near_a_binary_midpoint(int(digits), power - 6):
                chosen.append(digits)
                hard += 1
                if hard == hard_per_power:
                    break
        for digits in chosen:
            sign = "-" if rng.randrange(4) == 0 else ""
            texts += [sign + t for t in spellings(digits, power)]
            # Just either side, in the seventeenth digit.
            texts.append(f"{sign}{digits[0]}.{digits[1:]}{'0' * 9}1e{power}")
            texts.append(f"{sign}{digits[0]}.{digits[1:6]}4{'9' * 10}e{power}")
            nearest = float(f"{digits}e{power - 6}")
            for v in (math.nextafter(nearest, -math.inf), nearest, math.nextafter(nearest, math.inf)):
                if 0 < v < math.inf:
                    texts.append(sign + repr(v))
    return [t.encode() for t in texts]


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
    parser.add_argument("--source", action="append")
    parser.add_argument("--seed", type=int, default=18)
    args = parser.parse_args()
    sources = args.source or sorted(glob.glob("/usr/lib/python3*/test"))
    found, files = found_numbers(sources)
    if len(found) < 10000:
        message = f"only {len(found)} numbers under {sources}: is the Python test suite installed?"
        if args.source or os.environ.get("CI"):
            sys.exit(message)
        print(f"skipped: {message}")
        sys.exit(77)
    made = midpoints(args.seed)
    texts = [t for t in found + made if math.isfinite(float(t))]

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "numbers.txt"), "wb") as f:
            f.write(b"\n".join(texts) + b"\n")
        out = echo([*shlex.split(args.runner), os.path.abspath(args.program)], folder)

    # Adding 0.0 turns -0 into 0.
    expected = [b"%.6g" % (float(t) + 0.0) for t in texts]
    if args.crlf:
        if out.count(b"\r\n") != len(texts) or out.count(b"\n") != len(texts):
            sys.exit(f"{args.program}: its lines do not all end in CR LF")
        out = out.replace(b"\r\n", b"\n")
    got = out.split(b"\n")
    if got[-1] != b"":
        sys.exit(f"{args.program}: its output does not end in a line end")
    got.pop()
    for k, (line, want) in enumerate(zip(got, expected)):
        if line != want:
            sys.exit(f"{args.program}: number {k + 1}, {texts[k]!r}, gives {line!r} where Python gives {want!r}")
    if len(got) != len(expected):
        sys.exit(f"{args.program}: {len(got)} lines for {len(expected)} numbers")
    print(f"{len(texts)} numbers ({len(found)} from {files} files, {len(made)} made from seed {args.seed}):"
          f" {args.program} echoes them byte for byte as Python's float() and %.6g")


if __name__ == "__main__":
    main()
