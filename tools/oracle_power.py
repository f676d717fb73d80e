#!/usr/bin/env python3
"""How much the oracle catches: emulates platform faults over the oracle's
corpus and runs the oracle's own comparison (disagreement() of
tests/oracle.py) on the output that a program with each fault
would write. The output is worked out in Python from the corpus: a model of
the echo, with the fault put in, or the expected lines with the faulty
conversion's lines in place of those it changes.

usage: PYTHONPATH=tests python3 tools/oracle_power.py [--corpus FILE] [--trials N] [--scatter-bits B] [--without FAMILY]...

The faults:

- white space: each of the six characters taken for no white space;
- endings: each way of going on past a text that must end the echo
  (an overflow clamped to the largest double, an exponent mark or sign
  with no digits skipped or joined to the digits across white space, a
  lone sign or full stop skipped, "inf" and hexadecimal read as C reads
  them);
- scattered: a conversion one unit in the last place off, away from zero
  or towards it, on the doubles that a keyed hash picks, one in 2^16 (or
  2^--scatter-bits), for --trials random keys and directions;
- integer wraps: a conversion that keeps the exponent in an integer of
  16, 32 or 64 bits, signed or not, which wraps, or the count of digits
  before or after the point in one of 16 bits;
- one power: a conversion that rounds upward, downward, towards zero, ties
  away from zero, or first to 64 bits and then to 53 (x87), on the numbers
  of one power of ten alone, for every power from 1e-324 to 1e308.

For each it says whether the oracle catches it and in which runs or
families; with --without, the named families are left out of the corpus,
to see what they alone catch. The corpus is the one the build made
(--corpus build/tests/oracle_corpus.json.gz) or, without it, made here.
"""

import argparse
import hashlib
import math
import random
import re
import sys
import time
from fractions import Fraction

import oracle
import oracle_corpus
from oracle_corpus import bits_of_double, double_of_bits, line

WHITE = b" \t\n\v\f\r"


# The echo, as the program does it, with faults that can be put in.
def model_echo(data, not_white=b"", overflow="end", bare_exponent="end", lone="end", words="end", hexadecimal="end",
               read=float):
    """The output of an echo of data: white space is WHITE less not_white;
    overflow "end", "clamp" (to the largest double, and go on), "clamp
    negative" or "clamp positive" (only those); an exponent mark or sign
    with no digits "end", "skip" (take the number without it and go on
    after it), "skip mark" or "skip sign" (only a mark with no sign, or only
    a mark and a sign) or "join" (take digits after white space as the
    exponent); lone "end", "skip sign" or "skip point"
    (go on after a lone sign, or a lone full stop); the word
    "inf" "end" or "read" (as infinity, and go on); hexadecimal "end" or
    "read" (0x1p4 as 16); read converts a number's text to its double."""
    white = bytes(c for c in WHITE if c not in not_white)
    skip_white = re.compile(b"[" + re.escape(white) + b"]*")
    number = oracle_corpus.NUMBER
    joined = re.compile(rb"[eE][-+]?[" + re.escape(white) + rb"]+[0-9]+")
    bare = re.compile(rb"[eE][-+]?(?![0-9])")
    out, pos = [], 0
    while True:
        pos = skip_white.match(data, pos).end()
        if hexadecimal == "read" and data.startswith(b"0x", pos):
            m = re.compile(rb"0x[0-9a-fA-F]+p[0-9]+").match(data, pos)
            mantissa, power = m.group()[2:].split(b"p")
            out.append(line(int(mantissa, 16) * 2.0 ** int(power)))
            pos = m.end()
            continue
        if words == "read" and data.startswith(b"inf", pos):
            out.append(b"inf")
            pos += 3
            continue
        m = number.match(data, pos)
        if not m:
            if data[pos:pos + 1] in {"skip sign": (b"+", b"-"), "skip point": (b".",)}.get(lone, ()):
                pos += 1
                continue
            break
        text, pos = m.group(), m.end()
        if bare_exponent == "join" and joined.match(data, pos):
            j = joined.match(data, pos)
            text, pos = text + re.sub(b"[" + re.escape(white) + b"]", b"", j.group()), j.end()
        value = read(text.decode())
        if math.isinf(value):
            if not {"clamp": True, "clamp negative": value < 0, "clamp positive": value > 0}.get(overflow):
                break
            value = math.copysign(sys.float_info.max, value)
        out.append(line(value))
        cut = bare.match(data, pos)
        if cut and (bare_exponent == "skip" or bare_exponent == ("skip mark", "skip sign")[len(cut.group()) - 1]):
            pos = cut.end()
    return b"".join(x + b"\n" for x in out)


SEPARATOR_AND_ENDING_FAULTS = [
    *[(f"{name} is not white space", {"not_white": c})
      for name, c in (("space", b" "), ("tab", b"\t"), ("line feed", b"\n"), ("vertical tab", b"\v"),
                      ("form feed", b"\f"), ("carriage return", b"\r"))],
    ("an overflow is clamped to the largest double and the echo goes on", {"overflow": "clamp"}),
    ("a negative overflow is clamped and the echo goes on", {"overflow": "clamp negative"}),
    ("a positive overflow is clamped and the echo goes on", {"overflow": "clamp positive"}),
    ("an exponent mark or sign without digits is skipped and the echo goes on", {"bare_exponent": "skip"}),
    ("an exponent mark without digits is skipped and the echo goes on", {"bare_exponent": "skip mark"}),
    ("an exponent mark and sign without digits are skipped and the echo goes on", {"bare_exponent": "skip sign"}),
    ("an exponent mark or sign takes digits after white space", {"bare_exponent": "join"}),
    ("a lone sign is skipped", {"lone": "skip sign"}),
    ("a lone full stop is skipped", {"lone": "skip point"}),
    ("inf is read as infinity", {"words": "read"}),
    ("hexadecimal is read as in C", {"hexadecimal": "read"}),
]


def wrapped(n, bits, signed):
    """The integer n as an integer of that many bits keeps it: modulo
    2^bits, and then, if signed, in [-2^(bits - 1), 2^(bits - 1))."""
    n %= 1 << bits
    return n - (1 << bits) if signed and n >> (bits - 1) else n


def wrapping_read(what, bits, signed):
    """A conversion that keeps what ("exponent", the exponent as written;
    "fraction", the count of digits after the point; "whole", the count of
    digits before it) in an integer of bits bits, signed or not, which
    wraps; it reads the rest of the text exactly."""

    def read(text):
        m = TEXT.fullmatch(text)
        sign, whole, fraction, exponent = m.group(1), m.group(2), m.group(3), int(m.group(4) or 0)
        if what == "exponent":
            return float(f"{sign}{whole}.{fraction}e{wrapped(exponent, bits, signed)}")
        if what == "fraction":
            # The digits as an integer, scaled by the count after the point.
            count = wrapped(len(fraction), bits, signed)
            return float(f"{sign}{whole}{fraction}e{exponent - count}") if whole + fraction else 0.0
        # The digits after a point in front of them, scaled by the count
        # before the point.
        count = wrapped(len(whole), bits, signed)
        return float(f"{sign}0.{whole}{fraction}e{exponent + count}") if whole + fraction else 0.0

    return read


WRAP_FAULTS = [
    *[(f"the exponent wraps as {'a signed' if signed else 'an unsigned'} {bits}-bit integer",
       wrapping_read("exponent", bits, signed)) for bits in (16, 32, 64) for signed in (True, False)],
    # A file can hold 2^16 digits, not 2^31.
    *[(f"the count of digits {where} the point wraps as {'a signed' if signed else 'an unsigned'} 16-bit integer",
       wrapping_read(what, 16, signed))
      for what, where in (("fraction", "after"), ("whole", "before")) for signed in (True, False)],
]


def catching_runs(made, expected, **fault):
    return [run.name for run, want in zip(made, expected)
            if oracle.disagreement(run, want, model_echo(run.data, **fault))]


# Conversion faults, on the doubles' magnitudes.
def stepped(value, away):
    """value one unit in the last place further from zero (away) or nearer
    to it, or None where there is no such double."""
    bits = bits_of_double(value)
    magnitude = bits & ~(1 << 63)
    if away:
        return None if magnitude >= 0x7FEFFFFFFFFFFFFF else double_of_bits(bits + 1)
    return None if magnitude == 0 else double_of_bits(bits - 1)


TEXT = re.compile(r"([-+]?)([0-9]*)\.?([0-9]*)(?:[eE]([-+]?[0-9]+))?")


def exact_value(text):
    """The magnitude of the decimal text as a fraction, and the power of ten
    of its leading digit (None for zero)."""
    m = TEXT.fullmatch(text)
    digits = (m.group(2) + m.group(3)).lstrip("0")
    exponent = int(m.group(4) or 0) - len(m.group(3))
    if not digits:
        return Fraction(0), None
    power = len(digits) - 1 + exponent
    if power < -400:
        # Far below half the smallest subnormal, where every mode reads it
        # as this does (and 10^exponent would not fit in memory).
        return Fraction(1, 10**400), power
    value = Fraction(int(digits) * 10 ** max(exponent, 0), 10 ** max(-exponent, 0))
    return value, power


def rounded_to_bits(x, bits):
    """x > 0 rounded to bits significant bits, ties to even."""
    b = x.numerator.bit_length() - x.denominator.bit_length() - bits
    while x >= Fraction(2) ** (b + bits):
        b += 1
    while x < Fraction(2) ** (b + bits - 1):
        b -= 1
    scaled = x / Fraction(2) ** b
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return whole * Fraction(2) ** b


MODES = ("upward", "downward", "towards zero", "ties away from zero", "64 bits, then 53")


class Sensitive:
    """A text whose line changes when its double moves one unit in the last
    place: where it stands in the runs, its lines with the double moved away
    from zero and towards it, and the faulty lines of each mode."""

    def __init__(self, where, text, family, value):
        self.where, self.text, self.family = where, text, family
        self.magnitude = bits_of_double(value) & ~(1 << 63)
        self.moved = {}
        for away in (True, False):
            other = stepped(value, away)
            if other is not None and line(other) != line(value):
                self.moved[away] = line(other)
        self.power, self.modes = None, {}

    def work_out_modes(self, value):
        """The line of each rounding mode, where it differs from the correct
        one; the exact value decides."""
        x, self.power = exact_value(self.text)
        correct = Fraction(abs(value))
        if x == correct:
            return
        negative = self.text.startswith("-")
        # Whether x lies further from zero than the correct double: then the
        # doubles on either side of it are that one and the next further
        # out, else the next nearer in and that one.
        above = x > correct
        other = stepped(value, above)
        if other is None:
            return
        low, high = (correct, Fraction(abs(other))) if above else (Fraction(abs(other)), correct)
        middle = (low + high) / 2
        # Whether each mode takes the double further from zero (True) or the
        # nearer (False), where it differs from nearest.
        picked = {"upward": not negative, "downward": negative, "towards zero": False}
        if x == middle:
            picked["ties away from zero"] = True
        if rounded_to_bits(x, 64) == middle and bits_of_double(value) & 1:
            # Rounded to the midpoint first, then to the even double: the
            # other one, as the correct double is odd.
            picked["64 bits, then 53"] = above
        for mode, away in picked.items():
            # The mode changes the double where it takes the other one.
            if away == above and above in self.moved:
                self.modes[mode] = self.moved[above]


def sensitive_texts(made):
    found = []
    for r, run in enumerate(made):
        for k, (text, family) in enumerate(run.entries):
            value = float(text)
            s = Sensitive((r, k), text, family, value)
            if s.moved:
                s.work_out_modes(value)
                found.append(s)
    return found


def faulty_outputs(made, expected, changed):
    """The outputs with the lines of changed ({(run, k): line}) in place."""
    lines = [list(want) for want in expected]
    for (r, k), new in changed.items():
        lines[r][k] = new
    return [b"".join(x + b"\n" for x in run_lines) for run_lines in lines]


def caught(made, expected, changed):
    outs = faulty_outputs(made, expected, changed)
    return any(oracle.disagreement(run, want, out) for run, want, out in zip(made, expected, outs))


def scattered(made, expected, sensitive, trials, bits):
    """The scattered fault for trials random keys and directions: how many
    the oracle's comparison catches, and the families of the texts that
    catch each."""
    results = []
    for trial in range(trials):
        rng = random.Random(f"scattered {trial}")
        key, away = rng.getrandbits(128).to_bytes(16, "little"), bool(rng.getrandbits(1))
        changed, families = {}, set()
        picked = {}
        for s in sensitive:
            if away not in s.moved:
                continue
            if s.magnitude not in picked:
                h = hashlib.blake2b(s.magnitude.to_bytes(8, "little"), key=key, digest_size=8).digest()
                picked[s.magnitude] = int.from_bytes(h, "little") & ((1 << bits) - 1) == 0
            if picked[s.magnitude]:
                changed[s.where] = s.moved[away]
                families.add(s.family)
        results.append((away, caught(made, expected, changed), families, len(changed)))
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--corpus")
    parser.add_argument("--trials", type=int, default=100)
    parser.add_argument("--scatter-bits", type=int, default=16)
    parser.add_argument("--without", action="append", default=[])
    args = parser.parse_args()
    start = time.monotonic()
    made = oracle_corpus.load(args.corpus) if args.corpus else oracle_corpus.runs()
    for run in made:
        run.entries = [e for e in run.entries if e[1] not in args.without]
    print(f"corpus {oracle_corpus.digest(made)}, {len(made[0].entries):,} numbers in the main run"
          + (f" (without {', '.join(args.without)})" if args.without else ""))
    expected = [oracle.expected_lines(run) for run in made]
    for run, want in zip(made, expected):
        if args.without:
            break  # the files still hold the texts left out
        wrong = oracle.disagreement(run, want, model_echo(run.data))
        if wrong:
            sys.exit(f"the model of the echo is wrong on run {run.name}: {wrong}")

    print("\nwhite space and endings (the runs whose comparison fails):")
    if not args.without:
        for name, fault in SEPARATOR_AND_ENDING_FAULTS:
            runs = catching_runs(made, expected, **fault)
            print(f"  {'caught' if runs else 'MISSED'}: {name}: {', '.join(runs) or 'none'}")

    print("\nintegers that wrap (the runs whose comparison fails):")
    if not args.without:
        for name, read in WRAP_FAULTS:
            runs = catching_runs(made, expected, read=read)
            print(f"  {'caught' if runs else 'MISSED'}: {name}: {', '.join(runs) or 'none'}", flush=True)

    sensitive = sensitive_texts(made)
    for away in (True, False):
        magnitudes = {s.magnitude for s in sensitive if away in s.moved}
        miss = (1 - 2**-args.scatter_bits) ** len(magnitudes)
        print(f"\n{len(magnitudes):,} distinct doubles print otherwise one unit in the last place"
              f" {'further from' if away else 'nearer to'} zero: a fault in that direction on one double"
              f" in 2^{args.scatter_bits} goes unseen with probability {miss:.4f}")
    results = scattered(made, expected, sensitive, args.trials, args.scatter_bits)
    print(f"\nscattered faults: {sum(c for _, c, _, _ in results)} of {len(results)} caught"
          f" ({sum(a for a, _, _, _ in results)} away from zero, {sum(not a for a, _, _, _ in results)} towards it);"
          f" lines changed: {sorted(n for _, _, _, n in results)}")
    alone = {}
    for trial, (_, _, families, _) in enumerate(results):
        if len(families) == 1:
            alone.setdefault(next(iter(families)), []).append(trial)
    for family, trials in sorted(alone.items()):
        print(f"  {len(trials)} caught by {family} alone, such as trial {trials[0]}")

    print("\nrounding faults confined to one power of ten, 1e-324 to 1e308:")
    for mode in MODES:
        by_power, families_at = {}, {}
        for s in sensitive:
            if mode in s.modes:
                by_power.setdefault(s.power, {})[s.where] = s.modes[mode]
                families_at.setdefault(s.power, set()).add(s.family)
        missed = [p for p in range(-324, 309) if not by_power.get(p)]
        alone = {}
        for p, families in sorted(families_at.items()):
            if not -324 <= p <= 308:
                continue
            if len(families) == 1:
                alone.setdefault(next(iter(families)), []).append(p)
        shown = ", ".join(map(str, missed[:12])) + (" ..." if len(missed) > 12 else "")
        print(f"  {mode}: caught at {633 - len(missed)} of 633 powers" + (f", missed at {shown}" if missed else ""))
        for family, powers in sorted(alone.items()):
            print(f"    at {len(powers)} powers by {family} alone, such as 1e{powers[0]}")
    # The one-power fault that the corpus once missed, through the whole
    # comparison as a check of the sweep above.
    changed = {s.where: s.modes["upward"] for s in sensitive if s.power == 6 and "upward" in s.modes}
    verdict = "caught" if caught(made, expected, changed) else "MISSED"
    print(f"  upward at 1e6 alone, through the oracle's comparison: {verdict} ({len(changed)} lines change)")
    print(f"\n{time.monotonic() - start:.0f} s")


if __name__ == "__main__":
    main()
