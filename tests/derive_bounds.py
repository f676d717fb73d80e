#!/usr/bin/env python3
"""Re-derives the fast route's bounds and holds src/fast_route_bounds.h to them.

The header holds the argument that makes the fast route exact, step by step,
and the constants each step bounds; the steps are not restated here. This
script takes the facts that the steps name (the precision and range of a
double, the six digits of the output, the width of a word of characters, the
digits the scanner always sets), derives each constant again from those
facts alone by the step that the comment beside it names, with exact
integers and fractions, reads the header, evaluates its constants, and fails
when any differs from the derivation, when the header holds a constant the
derivation does not know, or lacks one it does. It also checks the widths of
the integers that the exact test of a midpoint (src/fast_route.cpp)
multiplies and shifts.

  tools/derive_bounds.py [path/to/fast_route_bounds.h]
"""

import ast
import os
import re
import sys
from fractions import Fraction

# ---------------------------------------------------------------- the facts

# IEEE 754 binary64, as std::numeric_limits<double> gives it.
PRECISION = 53  # digits: significand bits, the hidden one with them
MAX_EXPONENT = 1024  # max_exponent: 2^(max_exponent - 1) is the greatest power of two
MIN_EXPONENT = -1021  # min_exponent: 2^(min_exponent - 1) is the least normal double
DOUBLE_MIN = Fraction(2) ** (MIN_EXPONENT - 1)
DOUBLE_MAX = (2 - Fraction(2) ** (1 - PRECISION)) * Fraction(2) ** (MAX_EXPONENT - 1)
EPSILON = Fraction(2) ** (1 - PRECISION)

# The output: six significant digits.
OUTPUT_DIGITS = 6
# The deciding digits are read as one 64-bit word of characters.
WORD_CHARACTERS = 64 // 8
# src/decimal.h: how many characters of digits the scanner always sets.
ZERO_FILL = 16
# src/fast_route.cpp: the exact test compares in two 64-bit words.
WIDE_BITS = 128

LIMITS = {
    "std::numeric_limits<double>::digits": PRECISION,
    "std::numeric_limits<double>::max_exponent": MAX_EXPONENT,
    "std::numeric_limits<double>::min_exponent": MIN_EXPONENT,
    "std::numeric_limits<double>::epsilon()": EPSILON,
    "std::numeric_limits<double>::min()": DOUBLE_MIN,
    "std::numeric_limits<double>::max()": DOUBLE_MAX,
    "decimal::zero_fill": ZERO_FILL,
}


def least(predicate, start):
    """The least integer from start up for which predicate holds."""
    n = start
    while not predicate(n):
        n += 1
    return n


def greatest(predicate, start):
    """The greatest integer from start down for which predicate holds."""
    n = start
    while not predicate(n):
        n -= 1
    return n


def derive():
    d = {}
    d["unit_roundoff"] = Fraction(1, 2 ** PRECISION)  # step 1
    d["staying_digits"] = OUTPUT_DIGITS  # step 4
    d["deciding_digits"] = WORD_CHARACTERS
    d["read_digits"] = d["staying_digits"] + d["deciding_digits"]
    d["midpoint_margin"] = Fraction(1, 10 ** d["deciding_digits"])  # steps 3 and 4
    d["lowest_fast_exponent"] = least(lambda e: Fraction(10) ** e >= DOUBLE_MIN, -400)  # step 2
    d["highest_fast_exponent"] = greatest(lambda e: Fraction(10) ** (e + 1) <= DOUBLE_MAX, 400)
    d["highest_midpoint_exponent"] = greatest(lambda e: 10 ** (e + 1) <= 2 ** PRECISION, 400)  # step 5
    d["greatest_exact_power"] = greatest(lambda j: 5 ** j < 2 ** PRECISION, 400)
    d["lowest_midpoint_exponent"] = d["staying_digits"] - d["greatest_exact_power"]
    d["fraction_bits"] = PRECISION - 1
    d["exponent_bias"] = MAX_EXPONENT - 1
    return d


def check_argument(d):
    """The inequalities of the header's steps that the derived bounds must
    meet; a list of those that fail."""
    faults = []
    u = d["unit_roundoff"]
    if not u == EPSILON / 2:
        faults.append("the unit roundoff is not half the machine epsilon")
    if not u * 10 ** d["staying_digits"] < d["midpoint_margin"]:  # step 3
        faults.append("the margin does not exceed how far the nearest double strays")
    if not d["read_digits"] <= ZERO_FILL:
        faults.append("the digits read go past the scanner's zero fill")
    # Step 5 as src/fast_route.cpp computes it: the shift of m from 1 to 127
    # (what its shift takes) and both products within 128 bits.
    widest, shifts = 0, []
    for j in range(1, d["greatest_exact_power"] + 1):
        five = 5 ** j
        widest = max(widest, ((2 ** PRECISION - 1) * five).bit_length())
        for m in (10 ** d["staying_digits"], 10 ** (d["staying_digits"] + 1) - 1):
            # The power of two of v: v lies from m / 10^j to the next power of
            # ten, which rounding may reach.
            for value in (Fraction(m, 10 ** j), Fraction(10 ** (d["staying_digits"] + 1), 10 ** j)):
                top = greatest(lambda k: Fraction(2) ** k <= value, 200)
                q = top - (PRECISION - 1)
                s = -(q + j)
                shifts.append(s)
                widest = max(widest, (m << s).bit_length() if s >= 0 else 0)
    if not (1 <= min(shifts) and max(shifts) <= 127):
        faults.append(f"the shift runs from {min(shifts)} to {max(shifts)}, outside 1 to 127")
    if not widest <= WIDE_BITS:
        faults.append(f"the products need {widest} bits, more than {WIDE_BITS}")
    return faults, widest, (min(shifts), max(shifts))


# ---------------------------------------------------------------- the header

CONSTANT = re.compile(r"^\s*constexpr\s+(?:double|int|std::u?int\d+_t|long)\s+(\w+)\s*=\s*([^;]+);", re.M)


def literal(text):
    """A C++ numeric literal as an exact number."""
    t = text.replace("'", "")
    if re.fullmatch(r"0[xX][0-9A-Fa-f]*\.?[0-9A-Fa-f]*[pP][+-]?\d+", t):
        mantissa, exponent = re.split("[pP]", t[2:])
        whole, _, frac = mantissa.partition(".")
        value = Fraction(int(whole or "0", 16)) + (Fraction(int(frac, 16), 16 ** len(frac)) if frac else 0)
        return value * Fraction(2) ** int(exponent)
    m = re.fullmatch(r"(0[xX][0-9A-Fa-f]+|\d+)[uUlL]*", t)
    if m:
        return int(m.group(1), 0) if not re.fullmatch(r"0\d+", m.group(1)) else int(m.group(1), 8)
    if re.fullmatch(r"(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[fFlL]?", t):
        return Fraction(t.rstrip("fFlL"))
    raise ValueError(f"not a literal: {text}")


def evaluate(expression, known):
    """The value of a constant's expression: literals, names of constants
    before it, the facts of LIMITS, + - * / and parentheses."""
    text = expression
    for name in sorted(LIMITS, key=len, reverse=True):
        text = text.replace(name, f"__limit_{chr(97 + list(LIMITS).index(name))}")
    values = []

    def lit(match):
        values.append(literal(match.group()))
        return f"__lit({len(values) - 1})"

    text = re.sub(r"(?<![\w.])(0[xX][0-9A-Fa-f.]+[pP][+-]?\d+|0[xX][0-9A-Fa-f]+[uUlL]*|(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?[uUlLfF]*)",
                  lit, text)

    def value(node):
        if isinstance(node, ast.Expression):
            return value(node.body)
        if isinstance(node, ast.BinOp) and type(node.op) in (ast.Add, ast.Sub, ast.Mult, ast.Div):
            a, b = value(node.left), value(node.right)
            if isinstance(node.op, ast.Add):
                return a + b
            if isinstance(node.op, ast.Sub):
                return a - b
            if isinstance(node.op, ast.Mult):
                return a * b
            return Fraction(a) / b if isinstance(a, Fraction) or isinstance(b, Fraction) else a // b
        if isinstance(node, ast.UnaryOp) and isinstance(node.op, (ast.USub, ast.UAdd)):
            return -value(node.operand) if isinstance(node.op, ast.USub) else value(node.operand)
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and len(node.args) == 1:
            k = node.args[0].value
            if node.func.id == "__lit":
                return values[k]
        if isinstance(node, ast.Name) and node.id.startswith("__limit_"):
            return LIMITS[list(LIMITS)[ord(node.id[-1]) - 97]]
        if isinstance(node, ast.Name) and node.id in known:
            return known[node.id]
        raise ValueError(f"cannot evaluate {expression!r}")

    return value(ast.parse(text.strip(), mode="eval"))


# The midpoint test's widths as the header's argument states them.
STATED_WIDTHS = re.compile(r"integers below 2\^(\d+), m shifted\s*//\s*by (\d+) to (\d+) bits")


def read_header(path):
    """The header's constants, and the widths its argument states (None
    where it states none)."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    text = re.sub(r"//[^\n]*", "", source)
    constants = {}
    for name, expression in CONSTANT.findall(text):
        constants[name] = evaluate(expression, constants)
    stated = STATED_WIDTHS.search(source)
    return constants, tuple(map(int, stated.groups())) if stated else None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "fast_route_bounds.h")
    derived = derive()
    faults, widest, shifts = check_argument(derived)
    try:
        header, stated = read_header(path)
    except ValueError as e:
        print(f"{path}: {e}")
        return 1
    for name, value in derived.items():
        if name not in header:
            faults.append(f"{name}: derived as {value}, but the header has no such constant")
        elif header[name] != value:
            faults.append(f"{name}: the header says {header[name]}, the argument gives {value}")
        else:
            print(f"{name} = {value}: as derived")
    for name in header:
        if name not in derived:
            faults.append(f"{name}: in the header, but nothing here derives it")
    print(f"midpoint test: products of at most {widest} bits, shifts from {shifts[0]} to {shifts[1]}")
    if stated != (widest, shifts[0], shifts[1]):
        faults.append(f"the header's argument states the midpoint test's widths as {stated} "
                      "(products below 2^N, m shifted by A to B bits), not those derived")
    for fault in faults:
        print(f"FAIL: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
