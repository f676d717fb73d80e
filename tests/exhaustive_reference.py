#!/usr/bin/env python3
"""Holds exhaustive_echo's reference to Python on a strided sample.

exhaustive_echo takes its expected lines from the C library's strtod and
"%.6g". This runs it with --list on every Nth text of each family and checks
each line against Python's float() and '%.6g', another implementation of
both: zero of either sign is "0", a text beyond the largest double "out of
range". It also checks that each text is the one its family and index name:
a float's shortest text reads as that float, its 17-digit text is that
float's value exactly, and a tie is d.ddddd5eE for its head and exponent.

usage: exhaustive_reference.py TOOL [--runner CMD] [--stride N] [--offset K]
"""

import argparse
import math
import shlex
import struct
import subprocess
import sys
from fractions import Fraction

from oracle_corpus import line

FLOATS_OF_ONE_SIGN = 0x7F800000
TIE_HEADS = 900000
LOWEST_TIE_EXPONENT = -324
TIES_OF_ONE_SIGN = TIE_HEADS * (308 - LOWEST_TIE_EXPONENT + 1)


def float_of(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def reads_as_float(text, magnitude):
    """Whether the decimal text rounds to the positive float of those bits,
    ties to even: it lies between the midpoints with its neighbours."""
    exact = abs(Fraction(text))
    value = Fraction(float_of(magnitude))
    below = -Fraction(float_of(1)) if magnitude == 0 else Fraction(float_of(magnitude - 1))
    above = Fraction(2**128) if magnitude + 1 == FLOATS_OF_ONE_SIGN else Fraction(float_of(magnitude + 1))
    low, high = (below + value) / 2, (value + above) / 2
    if magnitude % 2 == 0:
        return low <= exact <= high
    return low < exact < high


def text_fault(family, index, text):
    """Why text is not the one that family and index name, or None."""
    half = (TIES_OF_ONE_SIGN if family == "ties" else FLOATS_OF_ONE_SIGN)
    negative, i = index >= half, index % half
    if text.startswith("-") != negative:
        return "wrong sign"
    if family == "ties":
        head = str(100000 + i % TIE_HEADS)
        want = f"{'-' if negative else ''}{head[0]}.{head[1:]}5e{LOWEST_TIE_EXPONENT + i // TIE_HEADS}"
        return None if text == want else f"not the tie {want}"
    value = float_of(i)
    if family == "17-digit":
        digits = len(text.lstrip("-").split("e")[0].replace(".", "").lstrip("0"))
        if digits > 17 or float(text) != (-value if negative else value):
            return f"not {value!r} in 17 digits"
        return None
    return None if reads_as_float(text, i) else f"does not read as the float {value!r}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--runner", default="")
    parser.add_argument("--stride", type=int, default=40009)
    parser.add_argument("--offset", type=int, default=0)
    args = parser.parse_args()
    command = [*shlex.split(args.runner), args.tool, "--stride", str(args.stride), "--offset", str(args.offset),
               "--list"]
    listing = subprocess.run(command, stdout=subprocess.PIPE, check=True, text=True, timeout=600).stdout
    counts = {}
    for listed in listing.splitlines():
        family, index, text, expected = listed.split("\t")
        fault = text_fault(family, int(index), text)
        value = float(text)
        want = "out of range" if math.isinf(value) else line(value).decode()
        if fault or want != expected:
            print(f"{family} {index}: text {text!r}: {fault or 'reference ' + repr(expected) + ', Python ' + repr(want)}")
            return 1
        counts[family] = counts.get(family, 0) + 1
    if not counts:
        print("the tool listed no texts")
        return 1
    print("the reference agrees with Python on every " + str(args.stride) + "th text: " +
          ", ".join(f"{family} {n}" for family, n in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
