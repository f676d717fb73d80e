#!/usr/bin/env python3
"""The oracle's corpus: decimal texts made from a fixed seed, in named
families, the same bytes on every machine and under every Python 3. Nothing
is read from the machine: the texts come from random.Random's getrandbits()
alone, integer arithmetic, repr() and "%.16e" of doubles (correctly rounded,
and the shortest text that reads back for repr), float(), and the bits of
doubles.

usage: oracle_corpus.py [--seed N] [--out FILE] [--readme README.md]

Prints each family's count of distinct texts, the distinct total and the
digest of the corpus (digest()), so that two machines can be compared at a
glance. --out writes the corpus to FILE, for oracle.py
--corpus; --readme checks that the README states the distinct total and
the digest: where this Python made other bytes, that check fails.

The corpus is a list of runs, each a file for the program to echo (runs()).
The main one holds each distinct text once, the families in order, each
followed by white space from the seed, and ends with the text of the
smallest decimal beyond the largest double, which must end the echo, and
two numbers after it, which must not be echoed. Each of the others ends at
another kind of text that must end the echo (ENDINGS).

What every check of numecho in Python shares stands here too: the number
grammar (NUMBER), the line numecho must write for a number (line()), and
the bits of doubles. They import this module, from tests/ or with tests/
on PYTHONPATH."""

import argparse
import gzip
import hashlib
import json
import math
import random
import re
import struct
import sys
from fractions import Fraction

SEED = 18

# Six-digit ties at each power of ten in tie-neighbours: with the doubles on
# either side of them, and those of the other families, over 300,000
# distinct doubles in either direction on which a conversion one unit in
# the last place off towards the nearest tie shows in their line, so that
# such a fault on one double in 2^16 goes unseen with a probability under
# 1% (tools/oracle_power.py counts them).
TIES_PER_POWER = 520

# The largest double, (2^53 - 1) * 2^971, and the smallest decimal beyond
# it: the midpoint between it and 2^1024, which ties to the even 2^1024.
BEYOND_RANGE_MANTISSA, BEYOND_RANGE_POWER = 2**54 - 1, 970


def randrange(rng, start, stop=None):
    """random.Random.randrange on integers, as every Python 3 has it, from
    getrandbits alone: the corpus then depends on no more of the random
    module than that."""
    if stop is None:
        start, stop = 0, start
    width = stop - start
    if width <= 0:
        raise ValueError(f"empty range [{start}, {stop})")
    k = width.bit_length()
    r = rng.getrandbits(k)
    while r >= width:
        r = rng.getrandbits(k)
    return start + r


# A number of numecho's grammar: an optional sign, digits with at most one
# full stop among or before them, then an optional exponent.
NUMBER = re.compile(rb"[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def line(value):
    """The line, without its line end, that numecho must write for the double
    value: "%.6g" of it, correctly rounded in every Python 3; adding 0.0 turns
    -0 into 0."""
    return b"%.6g" % (value + 0.0)


def double_of_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def bits_of_double(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def next_up(value):
    """The next double above value (0 <= value < the largest double): its
    bits plus one."""
    return double_of_bits(bits_of_double(value + 0.0) + 1)


def next_down(value):
    """The next double below value (0 < value <= the largest double)."""
    return double_of_bits(bits_of_double(value) - 1)


def parts_of_bits(bits):
    """The sign, and the integers M and E of a finite double's magnitude
    M * 2^E, from its bit pattern."""
    field, fraction = (bits >> 52) & 0x7FF, bits & ((1 << 52) - 1)
    if field == 0:
        return bits >> 63, fraction, -1074
    return bits >> 63, fraction | 1 << 52, field - 1075


def exact_digits(n, k):
    """The significant digits of n * 2^k (n > 0), every one, and the power
    of ten of the leading digit."""
    if k >= 0:
        digits = str(n << k)
        point = len(digits)
    else:
        digits = str(n * 5**-k)
        point = len(digits) + k
    return digits.rstrip("0"), point - 1


def scientific(digits, power):
    return f"{digits[0]}.{digits[1:]}e{power}" if len(digits) > 1 else f"{digits}e{power}"


def plain(digits, power):
    if power >= len(digits) - 1:
        return digits + "0" * (power - len(digits) + 1)
    if power >= 0:
        return f"{digits[:power + 1]}.{digits[power + 1:]}"
    return f"0.{'0' * (-power - 1)}{digits}"


def written(rng, digits, power, plain_odds=4):
    """The number d0.d1d2... * 10^power in scientific notation, or now and
    then in plain notation, with a minus sign one time in four."""
    sign = "-" if randrange(rng, 4) == 0 else ""
    text = plain(digits, power) if randrange(rng, plain_odds) == 0 else scientific(digits, power)
    return sign + text


def plus_one(digits, power):
    """The decimal one unit above d0.d1d2... * 10^power in its last digit."""
    raised = str(int(digits) + 1)
    return raised.rstrip("0"), power + len(raised) - len(digits)


def random_double_bits(rng, fields=(0, 2046)):
    """The bits of a random finite double whose exponent field lies in
    fields (0 for the subnormals and zero)."""
    return rng.getrandbits(1) << 63 | randrange(rng, fields[0], fields[1] + 1) << 52 | rng.getrandbits(52)


def shortest(rng, count, fields=(0, 2046)):
    """The shortest texts that read back as random doubles (repr)."""
    return [repr(double_of_bits(random_double_bits(rng, fields))) for _ in range(count)]


def subnormals(rng, count):
    """Shortest texts of random subnormals, their fraction of 1 to 52 bits, so
    that every binade of the subnormals is met."""
    texts = []
    for _ in range(count):
        fraction = rng.getrandbits(randrange(rng, 1, 53)) | 1
        texts.append(repr(double_of_bits(rng.getrandbits(1) << 63 | fraction)))
    return texts


def seventeen_digits(rng, count):
    """Seventeen significant digits: half the nearest such text to a random
    double, half seventeen random digits at a random power of ten."""
    texts = ["%.16e" % double_of_bits(random_double_bits(rng)) for _ in range(count // 2)]
    while len(texts) < count:
        digits = str(randrange(rng, 10**16, 10**17))
        texts.append(written(rng, digits, randrange(rng, -340, 309), plain_odds=8))
    return texts


def many_digits(rng, count):
    """Random texts of 20 to 1,000 significant digits at a random power of
    ten, most of them short, one in twenty past the 800 digits that the
    program keeps."""
    texts = []
    for _ in range(count):
        kind = randrange(rng, 20)
        if kind < 14:
            length = randrange(rng, 20, 41)
        elif kind < 19:
            length = randrange(rng, 41, 801)
        else:
            length = randrange(rng, 801, 1001)
        digits = str(randrange(rng, 1, 10))
        while len(digits) < length:
            digits += str(randrange(rng, 10**19)).zfill(19)
        texts.append(written(rng, digits[:length], randrange(rng, -340, 309), plain_odds=8))
    return texts


def trailing_zeros(rng, count):
    """Shortest texts of random doubles with zeros after them, to 20 to
    1,000 digits in all: the same doubles."""
    texts = []
    for _ in range(count):
        value = double_of_bits(random_double_bits(rng))
        if value == 0:
            continue
        # The digits of repr, without the point and the exponent.
        m = re.fullmatch(r"(\d+)(?:\.(\d*))?(?:e([-+]\d+))?", repr(abs(value)))
        whole, fraction, exponent = m.group(1), m.group(2) or "", int(m.group(3) or 0)
        significant = (whole + fraction).lstrip("0")
        power = exponent + len(whole) - 1 - (len(whole + fraction) - len(significant))
        significant = significant.rstrip("0")
        length = randrange(rng, 20, 1001)
        padded = significant + "0" * max(length - len(significant), 1)
        text = scientific(padded, power) if randrange(rng, 3) else plain(padded, power)
        texts.append(("-" if value < 0 else "") + text)
    return texts


def just_below(digits, nines):
    """Digits a little below d0.d1d2... (whose last digit is not 0): the
    last digit one less, and nines after it."""
    lower = digits[:-1] + str(int(digits[-1]) - 1) + "9" * nines
    return lower


def straddling(rng, powers):
    """A six-digit midpoint (seven significant digits, the last a 5) at a
    random power of ten in powers, and the two neighbouring doubles on
    either side of it, which print as the six-digit numbers below and above
    it: a conversion that picks the wrong one of the two shows."""
    while True:
        digits = str(randrange(rng, 100000, 1000000)) + "5"
        power = randrange(rng, *powers)
        nearest = float(f"{digits}e{power - 6}")
        midpoint = Fraction(int(digits)) * Fraction(10) ** (power - 6)
        if math.isinf(nearest) or nearest == midpoint:
            continue
        if nearest < midpoint:
            return digits, power, nearest, next_up(nearest)
        return digits, power, next_down(nearest), nearest


def ties(rng, count):
    """Texts at and beside the midpoint between two neighbouring doubles
    that print differently (straddling), whose exact decimal has up to 767
    significant digits, where one digit far down decides the rounding:

    - the midpoint exactly, which ties to the even neighbour, also with
      zeros after it past the 800th digit;
    - a 1 after it, at a digit up to the 800th (after the 768th for half of
      them), and at one past the 800th;
    - just below it: its last digit one less and 9s after it;
    - its first 17 to 40 digits (fewer than it has), just below it, and
      those plus one unit in the last, just above.

    A third of them lie in the lowest 35 powers of ten, where the exact
    decimals are longest."""
    texts = []
    for k in range(count):
        powers = (-323, -289) if k % 3 == 0 else (-323, 309)
        _, _, low, _ = straddling(rng, powers)
        # low = M * 2^E; the midpoint above it is (2M + 1) * 2^(E - 1).
        _, mantissa, power2 = parts_of_bits(bits_of_double(low))
        digits, power = exact_digits(2 * mantissa + 1, power2 - 1)
        minus = "-" if randrange(rng, 4) == 0 else ""

        def form(d, p):
            return minus + (plain(d, p) if randrange(rng, 4) == 0 else scientific(d, p))

        n = len(digits)
        texts.append(form(digits, power))
        texts.append(form(digits + "0" * (randrange(rng, 801, 1001) - n), power))
        at = randrange(rng, max(n + 1, 769) if k % 2 else n + 1, 801)
        texts.append(form(digits + "0" * (at - n - 1) + "1", power))
        at = randrange(rng, 801, 1001)
        texts.append(form(digits + "0" * (at - n - 1) + "1", power))
        texts.append(form(just_below(digits, randrange(rng, 0, 1001 - n)), power))
        # Near 1e16 the midpoint is an integer of 17 digits: nothing to cut.
        if n > 17:
            cut = randrange(rng, 17, min(n, 41))
            texts.append(form(digits[:cut].rstrip("0"), power))
            texts.append(form(*plus_one(digits[:cut], power)))
    return texts


def six_digit_spellings(digits, power):
    """The number d0.d1d2...d6 * 10^power, digits a string of seven
    significant digits, written four ways."""
    seven = f"{digits[0]}.{digits[1:]}e{power}"
    sixteen = f"{digits[0]}.{digits[1:]}{'0' * 9}e{power}"
    integer = f"{digits}e{power - 6}"
    if power >= 6:
        plain_text = digits + "0" * (power - 6)
    elif power >= 0:
        plain_text = f"{digits[:power + 1]}.{digits[power + 1:]}"
    else:
        plain_text = f"0.{'0' * (-power - 1)}{digits}"
    return [seven, sixteen, integer, plain_text]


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


def near_a_binary_midpoint_at(e):
    """near_a_binary_midpoint(m, e) for a fixed e, for the m of seven digits,
    faster: m * 10^e / 2^b is taken from a product with 10^e / 2^b in fixed
    point, within m units of its last place, and only where that leaves the
    answer in doubt is it worked out exactly."""
    if e < -295:
        return lambda m: near_a_binary_midpoint(m, e)
    fraction_bits = 80
    # Two places below the last bit of the smallest m * 10^e.
    low = (10**6 * 10 ** max(e, 0)).bit_length() - (10 ** max(-e, 0)).bit_length() - 55
    shift = fraction_bits - low
    numerator, denominator = 10 ** max(e, 0), 10 ** max(-e, 0)
    if shift >= 0:
        numerator <<= shift
    else:
        denominator <<= -shift
    scale = numerator // denominator

    def near(m):
        # product / 2^fraction_bits is m * 10^e / 2^low less at most m
        # units of its last place, so it has the right whole part unless
        # that is one below a power of two.
        product = m * scale
        whole = product >> fraction_bits
        if whole & (whole + 1) == 0:
            return near_a_binary_midpoint(m, e)
        one = 1 << (fraction_bits + whole.bit_length() - 53)
        distance = abs(2 * (product & (one - 1)) - one) << 11
        if abs(distance - one) <= m << 13:
            return near_a_binary_midpoint(m, e)
        return distance <= one

    return near


def six_digit_midpoints(rng, per_power=8, hard_per_power=2):
    """Exact six-digit midpoints (the seventh significant digit a 5, then
    nothing) at every power of ten from 1e-330 to 1e308, in four spellings,
    the decimals just either side in the seventeenth digit, and the doubles
    nearest each; at each power some are midpoints that lie near a midpoint
    between two doubles too, found by trial."""
    texts = []
    for power in range(-330, 309):
        chosen = [str(randrange(rng, 100000, 1000000)) + "5" for _ in range(per_power)]
        near = near_a_binary_midpoint_at(power - 6)
        hard = 0
        getrandbits = rng.getrandbits
        for _ in range(4000):
            # randrange(rng, 100000, 1000000), written out: this loop is
            # where the corpus takes its time.
            r = getrandbits(20)
            while r >= 900000:
                r = getrandbits(20)
            if near(r * 10 + 1000005):
                digits = str(r * 10 + 1000005)
                chosen.append(digits)
                hard += 1
                if hard == hard_per_power:
                    break
        for digits in chosen:
            sign = "-" if randrange(rng, 4) == 0 else ""
            texts += [sign + t for t in six_digit_spellings(digits, power)]
            texts.append(f"{sign}{digits[0]}.{digits[1:]}{'0' * 9}1e{power}")
            texts.append(f"{sign}{digits[0]}.{digits[1:6]}4{'9' * 10}e{power}")
            nearest = float(f"{digits}e{power - 6}")
            for v in (next_down(nearest) if nearest > 0 else 0.0, nearest, next_up(nearest)):
                if 0 < v < math.inf:
                    texts.append(sign + repr(v))
    return texts


def powers_of_ten(rng):
    """At every power of ten from 1e-330 to 1e308: the power itself, and the
    numbers whose six digits carry into the next power, or just fail to."""
    texts = []
    for power in range(-330, 309):
        for digits in ("1", "9999995", "99999949999999", "99999950000001", "1000005", "999999"):
            texts.append(written(rng, digits, power))
    return texts


def exact(n, k, sign=""):
    return sign + scientific(*exact_digits(n, k))


def edges():
    """The ends of the range and the ties at them, each also negative."""
    largest = (1 << 53) - 1, 971
    beyond_digits, beyond_power = exact_digits(BEYOND_RANGE_MANTISSA, BEYOND_RANGE_POWER)
    texts = [
        # The largest double, and texts that round to it from just below
        # the smallest decimal beyond the range.
        repr(sys.float_info.max), exact(*largest), plain(*exact_digits(*largest)),
        "1.7976931348623158e308", scientific(beyond_digits[:30], beyond_power),
        scientific(just_below(beyond_digits, 900), beyond_power),
        plain(str(int(plain(beyond_digits, beyond_power)) - 1), beyond_power),
        # The tie between the largest double and the one below, to the even one.
        exact((1 << 54) - 3, 970),
        # The smallest normal, the largest subnormal and the tie between them.
        repr(sys.float_info.min), exact(1, -1022), repr(next_down(sys.float_info.min)),
        exact((1 << 52) - 1, -1074), exact((1 << 53) - 1, -1075), "2.2250738585072011e-308",
        "2.2250738585072012e-308", "2.225073858507201136057409796709131975934819546351645648e-308",
        # The smallest subnormal, twice it, and the ties at one and a half
        # and at a half of it: to two and to zero.
        "5e-324", "4.9406564584124654e-324", exact(1, -1074), "1e-323", exact(3, -1075), exact(1, -1075),
        scientific(exact_digits(1, -1075)[0] + "0" * 900 + "1", -324), "2.4703282292062328e-324",
        "2.4703282292062327e-324", "3e-324", "2.5e-324",
        # Round to zero.
        "2e-324", "1e-324", "1e-400", "1e-1000", "1e-99999", "1e-99999999999999999999", "0." + "0" * 400 + "1",
        # Zeros, with exponents of every size.
        "0", "0.0", "00", "0.", ".0", "0e0", "0E-5", "0e+999", "0e-999", "0.000e12345678901234567890",
        # Integers at the end of the exact ones, and the ties beyond it.
        "9007199254740991", "9007199254740992", "9007199254740993", "9007199254740994", "9007199254740995",
        "9007199254740993.0000000001", "9007199254740992.9999999999",
        # Six digits that carry into the next power, and just fail to.
        "999999.5", "999999.49999", "0.0001", "0.00009999995", "0.0000999999", "9999995", "123456.5", "0.5",
        "1.5", "2.5", "1e-5", "1e-4", "1e5", "1e6", "100000", "1000000",
    ]
    return texts + ["-" + t for t in texts]


def exponent_spellings(value):
    """Every way to write the exponent value: e or E, each sign it may
    carry, no leading zero, or one, three or twenty of them."""
    signs = ["-"] if value < 0 else ["", "+", "-"] if value == 0 else ["", "+"]
    return [
        f"{marker}{sign}{'0' * zeros}{abs(value)}"
        for marker in ("e", "E")
        for sign in signs
        for zeros in (0, 1, 3, 20)
    ]


def mantissa_spellings(digits, point):
    """The digits with the decimal point before digit number point (none
    when point is len(digits)): with and without a point at the end, with
    leading zeros and trailing zeros, and with no digit before the point."""
    whole, fraction = digits[:point], digits[point:]
    forms = []
    for zeros in ("", "0", "000"):
        if fraction:
            forms += [f"{zeros}{whole}.{fraction}", f"{zeros}{whole}.{fraction}00"]
        else:
            forms += [f"{zeros}{whole}", f"{zeros}{whole}.", f"{zeros}{whole}.0"]
    if not whole:
        forms.append(f".{fraction}")
    return forms


def spellings(rng, bases, count):
    """Every spelling that the grammar allows: a sign or none, leading
    zeros, a point first, last, inside or absent, and exponents in every
    form, each on bases numbers of one to eight digits; then count more of
    random digits spelled at random."""
    texts = []
    for k in range(bases):
        digits = str(randrange(rng, 1, 10 ** randrange(rng, 1, 9)))
        exponents = [None] + exponent_spellings(randrange(rng, -20, 21)) + exponent_spellings(0)[:4]
        for sign in ("", "+", "-"):
            for mantissa in mantissa_spellings(digits, (0, len(digits), randrange(rng, len(digits) + 1))[k % 3]):
                for exponent in exponents:
                    texts.append(sign + mantissa + (exponent or ""))
    for _ in range(count):
        digits = str(randrange(rng, 10 ** randrange(rng, 1, 13)))
        forms = mantissa_spellings(digits, randrange(rng, len(digits) + 1))
        mantissa = forms[randrange(rng, len(forms))]
        sign = ("", "+", "-")[randrange(rng, 3)]
        exponent = ""
        if randrange(rng, 3):
            spelled = exponent_spellings(randrange(rng, -330, 331))
            exponent = spelled[randrange(rng, len(spelled))]
        texts.append(sign + mantissa + exponent)
    return texts


def tie_sides(digits, power):
    """The two neighbouring doubles that print as the six-digit numbers
    below and above the tie digits * 10^(power - 6) (digits: seven digits,
    the last a 5), found from the nearest double with an exact comparison in
    integers; None where either is not finite. Where the tie is a double
    itself (from 1e5 to about 1e21), it is one of the two, and prints as the
    even one of the six-digit numbers."""
    nearest = float(f"{digits}e{power - 6}")
    if math.isinf(nearest):
        return None
    _, mantissa, power2 = parts_of_bits(bits_of_double(nearest))
    tie = int(digits) * 10 ** max(power - 6, 0) << max(-power2, 0)
    near = mantissa * 10 ** max(6 - power, 0) << max(power2, 0)
    if near < tie or (near == tie and int(digits) // 10 % 2 == 0):
        above = next_up(nearest)
        return None if math.isinf(above) else (nearest, above)
    return next_down(nearest), nearest


def random_tie(rng):
    return str(randrange(rng, 100000, 1000000)) + "5"


def tie_neighbours(rng, per_power):
    """At every power of ten from 1e-324 to 1e308, per_power random
    six-digit ties and the two doubles on either side of each, as 17-digit
    texts: the one below prints as the six digits below the tie, the one
    above as those above it, so a conversion one unit in the last place off
    towards the tie shows. The double on the far side of either prints as
    that one does, so it is left out."""
    texts = []
    for power in range(-324, 309):
        for _ in range(per_power):
            sides = tie_sides(random_tie(rng), power)
            if sides is None:
                continue
            for value in sides:
                texts.append(("-" if randrange(rng, 4) == 0 else "") + "%.16e" % value)
    return texts


def binary_midpoints(rng, per_power):
    """At every power of ten from 1e-324 to 1e308, for per_power random
    six-digit ties, the midpoint between the two doubles on either side:
    its exact decimal, which ties to the even one, and texts of 21 to 30
    digits just below and just above it, within 2^-12 of a unit in the last
    place and not on it. Beside a normal double, a conversion that rounds
    first to 64 bits reaches the midpoint itself from these, and then rounds
    it to the even double, which on one side is the wrong one (x87). At
    least two of each power's midpoints tie to the lower double, where a
    conversion that rounds ties away from zero takes the other one."""
    texts = []
    for power in range(-324, 309):
        made = ties_down = 0
        while made < per_power or ties_down < 2:
            sides = tie_sides(random_tie(rng), power)
            down = sides is not None and bits_of_double(sides[0]) & 1 == 0
            if sides is None or (made >= per_power and not down):
                continue
            made += 1
            ties_down += down
            # The midpoint (2M + 1) * 2^(E - 1) above the lower double
            # M * 2^E, and its exact decimal digits.
            _, mantissa, power2 = parts_of_bits(bits_of_double(sides[0]))
            midpoint = Fraction(2 * mantissa + 1) * Fraction(2) ** (power2 - 1)
            digits, point = exact_digits(2 * mantissa + 1, power2 - 1)
            length = randrange(rng, 21, 31)
            while True:
                # The midpoint cut to length digits, or padded to them,
                # and one unit of the last digit below and above that.
                padded = int((digits + "0" * length)[:length])
                exponent = point - length + 1
                below = padded - (len(digits) <= length)
                above = padded + 1
                if all(0 < abs(Fraction(n) * Fraction(10) ** exponent - midpoint) * 2**12 <= Fraction(2) ** power2
                       for n in (below, above)):
                    break
                length += 1
            minus = "-" if randrange(rng, 4) == 0 else ""
            texts.append(minus + scientific(digits, point))
            for n in (below, above):
                text = str(n)
                texts.append(minus + scientific(text.rstrip("0"), exponent + len(text) - 1))
    return texts


# The integer widths at whose edges a reader that keeps the exponent, or
# the count of digits, in a fixed-width integer wraps: 2^15 and 2^16 (16
# bits, signed and unsigned), 2^31 and 2^32, 2^63 and 2^64.
INTEGER_EDGES = [2**15, 2**16, 2**31, 2**32, 2**63, 2**64]
# How far either side of each edge: a wrap then lands on an exponent or a
# count that changes the line, whichever way the reader takes it.
EDGE_REACH = 3
# The widths whose edges a file can reach with that many digits.
DIGIT_COUNT_EDGES = [2**15, 2**16]


def integer_edges(rng):
    """Texts whose exponent, or count of digits, lies at or beside an edge
    of INTEGER_EDGES, of either sign, with digits that bring the value back
    into range where a file can hold them, so that a wrap at any of those
    widths changes the line:

    - at every edge, 1, 9, and a 1 with a few random digits after it, the
      point after the first digit, after the last or in front of them, at
      a negative exponent there: zero, where a wrapped exponent, to which
      a reader adds the point's place, gives a line;
    - at the edges that a file can reach, a digit followed by that many
      zeros and the exponent that takes them back ("1000...0e-65536"), the
      point that many places in front of a digit and the exponent that
      takes it back ("0.000...01e+65536"), that many zeros after the point
      ("1.000...0"), and the point that many places in front of a digit
      alone (zero)."""
    texts = []
    for edge in INTEGER_EDGES:
        for n in range(edge - EDGE_REACH, edge + EDGE_REACH + 1):
            digits = "1" + str(randrange(rng, 10**5))
            texts += [f"1e-{n}", f"{digits[0]}.{digits[1:]}e-{n}", f"{digits}e-{n}", f"9E-{n}", f"0.{digits}e-{n}"]
    for edge in DIGIT_COUNT_EDGES:
        for n in range(edge - EDGE_REACH, edge + EDGE_REACH + 1):
            digit = str(randrange(rng, 1, 10))
            texts += [f"{digit}{'0' * n}e-{n}", f"0.{'0' * (n - 1)}{digit}e+{n}", f"{digit}.{'0' * n}",
                      f"0.{'0' * (n - 1)}{digit}"]
    return texts + ["-" + t for t in texts]


def families(seed):
    """The families in the order they stand in the corpus, as (name, what,
    texts). Each has its own generator, so that changing one leaves the
    others as they were."""

    def rng(k):
        return random.Random(seed * 100 + k)

    return [
        ("edges", "the ends of the range and the ties at them", edges()),
        ("spellings", "every spelling the grammar allows", spellings(rng(1), 40, 25000)),
        ("shortest", "shortest round-trip texts of random doubles over the whole range", shortest(rng(2), 160000)),
        ("shortest-moderate", "the same from 1e-21 to 1e21", shortest(rng(3), 50000, (1023 - 70, 1023 + 70))),
        ("subnormals", "shortest texts of random subnormals", subnormals(rng(4), 15000)),
        ("seventeen-digits", "seventeen significant digits", seventeen_digits(rng(5), 60000)),
        ("many-digits", "20 to 1,000 random digits", many_digits(rng(6), 12000)),
        ("trailing-zeros", "shortest texts with zeros after them", trailing_zeros(rng(7), 4000)),
        ("ties", "at and beside midpoints between doubles, to over 800 digits", ties(rng(8), 3000)),
        ("six-digit-midpoints", "exact six-digit midpoints and their neighbours at every power of ten",
         six_digit_midpoints(random.Random(seed))),
        ("powers-of-ten", "every power of ten and its carries", powers_of_ten(rng(9))),
        ("tie-neighbours", "17-digit texts of the doubles on either side of six-digit ties, every power of ten",
         tie_neighbours(rng(10), TIES_PER_POWER)),
        ("binary-midpoints", "at and within 2^-12 ulp of the midpoints beside six-digit ties, every power of ten",
         binary_midpoints(rng(11), 4)),
        ("integer-edges", "exponents and counts of digits at the edges of 16-, 32- and 64-bit integers",
         integer_edges(rng(12))),
    ]


def beyond_range():
    """The smallest decimal beyond the largest double, in full."""
    return scientific(*exact_digits(BEYOND_RANGE_MANTISSA, BEYOND_RANGE_POWER))


def corpus(seed=SEED, extra=()):
    """The distinct texts of the families within the range of doubles, in
    order, each with the family that first made it; then those of extra, as
    a family "found"."""
    seen = {}
    for name, _, texts in families(seed) + ([("found", "numbers found in the given folders", extra)] if extra else []):
        for text in texts:
            # A number beyond the range would end the echo there.
            if text not in seen and math.isfinite(float(text)):
                seen[text] = name
    return list(seen.items())


# The white space that separates numbers.
WHITE_SPACE = (" ", "\t", "\n", "\v", "\f", "\r")


def separator(rng):
    """A line feed half the time; else a space, tab, CR LF, carriage return,
    vertical tab or form feed alone, or a run of two to four of them."""
    kind = randrange(rng, 16)
    if kind < 8:
        return "\n"
    if kind < 15:
        return (" ", "\t", "\r\n", "\r", "\v", "\f", " \t")[kind - 8]
    return "".join(WHITE_SPACE[randrange(rng, 6)] for _ in range(randrange(rng, 2, 5)))


# The texts that end the echo, other than the number beyond the range that
# ends the main run, each in a run of its own: (name, what ends the echo, the
# text made from the seed: the part echoed, "" for none, and the rest). The
# numbers after them, across white space, must not be echoed: they start
# with a digit, so a scan that takes the white space into the number shows.
ENDINGS = [
    ("negative-overflow", "the smallest decimal beyond the range, negative", lambda rng: ("", "-" + beyond_range())),
    ("exponent-mark", "a number cut after its exponent mark",
     lambda rng: (str(randrange(rng, 1, 10**6)), "eE"[randrange(rng, 2)])),
    ("exponent-sign", "a number cut after the sign of its exponent",
     lambda rng: (str(randrange(rng, 1, 10**6)), "eE"[randrange(rng, 2)] + "+-"[randrange(rng, 2)])),
    ("lone-sign", "a sign with no digits", lambda rng: ("", "+-"[randrange(rng, 2)])),
    ("lone-point", "a full stop with no digits", lambda rng: ("", ".")),
    ("not-a-number", "a word that is no number here, though C reads it as one", lambda rng: ("", "inf")),
    ("glued", "a number followed at once by a letter, as in C's hexadecimal", lambda rng: ("0", "x1p4")),
    # Its exponent, 2^64 + 1, is 1 in an integer of 16, 32 or 64 bits that
    # wraps, signed or not: a reader that wraps goes on with the line "10".
    ("exponent-past-integers", "a number whose exponent is past every integer width",
     lambda rng: ("", f"1e+{2**64 + 1}")),
]


class Run:
    """One file for the program: the numbers it must echo, each with its
    family, in order, and the bytes of the file, which holds them, then the
    text that ends the echo (stop, which begins with the last of them, glued,
    where that is not "") and numbers that must not be echoed."""

    def __init__(self, name, ending, stop, entries, data, glued=""):
        self.name, self.ending, self.stop, self.entries, self.data = name, ending, stop, entries, data
        self.glued = glued

    def texts(self):
        return [text for text, _ in self.entries]


def joined(rng, texts):
    return "".join(text + separator(rng) for text in texts)


def runs(seed=SEED, extra=()):
    """The main run, of every distinct text of the families and extra, with
    separators from the seed and the number beyond the range at its end;
    then a run for each of ENDINGS, of a few numbers of the main run and the
    ending."""
    entries = corpus(seed, extra)
    rng = random.Random(seed * 100 + 50)
    after = [str(randrange(rng, 1, 10)) for _ in range(2)]
    made = [Run("main", "the smallest decimal beyond the range of doubles", beyond_range(), entries,
                joined(rng, [text for text, _ in entries] + [beyond_range()] + after).encode())]
    for name, what, ending in ENDINGS:
        before = [entries[randrange(rng, len(entries))] for _ in range(5)]
        echoed, rest = ending(rng)
        after = [str(randrange(rng, 1, 10)) + "e1" * randrange(rng, 2) for _ in range(2)]
        data = joined(rng, [text for text, _ in before]) + echoed + rest + separator(rng) + joined(rng, after)
        echoed_entries = before + ([(echoed, name)] if echoed else [])
        made.append(Run(name, what, echoed + rest, echoed_entries, data.encode(), echoed))
    return made


def digest(made):
    """The first 16 hexadecimal digits of the SHA-256 of the runs' names,
    sizes and files, in order."""
    h = hashlib.sha256()
    for run in made:
        h.update(f"{run.name} {len(run.data)}\n".encode() + run.data)
    return h.hexdigest()[:16]


def counts(entries):
    by_family = {}
    for _, name in entries:
        by_family[name] = by_family.get(name, 0) + 1
    return by_family


def save(made, path):
    """Writes the runs to path, for the oracle to read instead of making
    them again: JSON, compressed with gzip. Each run's texts are the first
    of its file's words, and the part echoed of the last where it is glued
    to the text that ends the echo."""
    runs_json = []
    for r in made:
        # The families of the texts in order, as [family, how many in a row].
        spans = []
        for _, family in r.entries:
            if spans and spans[-1][0] == family:
                spans[-1][1] += 1
            else:
                spans.append([family, 1])
        runs_json.append({"name": r.name, "ending": r.ending, "stop": r.stop, "glued": r.glued,
                          "families": spans, "data": r.data.decode()})
    # With no name or time in it, the same bytes at every build.
    with open(path, "wb") as f, gzip.GzipFile(filename="", mode="wb", fileobj=f, compresslevel=1, mtime=0) as z:
        z.write(json.dumps(runs_json).encode("ascii"))


def load(path):
    made = []
    with gzip.open(path, "rt", encoding="ascii") as f:
        for r in json.load(f):
            families = [name for name, number in r["families"] for _ in range(number)]
            words = r["data"].split(None, len(families) - bool(r["glued"]))
            texts = words[:len(families) - bool(r["glued"])] + ([r["glued"]] if r["glued"] else [])
            entries = list(zip(texts, families))
            made.append(Run(r["name"], r["ending"], r["stop"], entries, r["data"].encode(), r["glued"]))
    return made


STATED_COUNT = re.compile(r"([0-9][0-9,]*) distinct numbers")
STATED_DIGEST = re.compile(r"digest `([0-9a-f]{16})`")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, default=SEED)
    parser.add_argument("--out")
    parser.add_argument("--readme")
    args = parser.parse_args()
    made = runs(args.seed)
    main_run = made[0]
    for name, number in counts(main_run.entries).items():
        print(f"{name:>20} {number:8,}")
    size = sum(len(run.data) for run in made)
    print(f"{'distinct':>20} {len(main_run.entries):8,}   digest {digest(made)}   {len(made)} runs, {size:,} bytes")
    if args.out:
        save(made, args.out)
    if args.readme:
        with open(args.readme) as f:
            readme = f.read()
        stated = [int(n.replace(",", "")) for n in STATED_COUNT.findall(readme)]
        if stated != [len(main_run.entries)]:
            sys.exit(f"{args.readme} states {stated or 'no count of'} distinct numbers;"
                     f" the corpus has {len(main_run.entries):,}")
        stated = STATED_DIGEST.findall(readme)
        if stated != [digest(made)]:
            sys.exit(f"{args.readme} states the digest {stated or 'nowhere'}; the corpus has {digest(made)}")


if __name__ == "__main__":
    main()
