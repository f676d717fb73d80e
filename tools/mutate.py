#!/usr/bin/env python3
"""Mutation testing for numecho: which single-change faults do the tests miss?

Lists the mutants of the given files (one small change each: a relational or
arithmetic operator swapped, an integer constant moved by one, a condition
negated, a call or assignment removed, && and || swapped, a constant
returned), then builds and tests a seeded sample of them in parallel. Each
worker has its own copy of the tree and its own configured build folder; a
mutant changes one file there, rebuilds and runs ctest (the valgrind label
and the install and package tests left out, each test with a timeout). A
mutant the tests fail on is killed; one they pass survives.

  tools/mutate.py --sample 40 --seed 1 src/echo_line.cpp
  tools/mutate.py --preset i686 --sample 40 src/exact_route.cpp
  tools/mutate.py --list src/*.cpp main.cpp

With --preset, each build folder is configured with that preset of
CMakePresets.json (its toolchain, and its emulator for the tests), so that
the mutants are tried on that build's own routes: the strtod of i686 and
libc++, the big-endian branch of s390x.

Mutants listed in tools/mutation-equivalents.txt, by their id, are equivalent
(no input can tell them from the program) and are not built; the report
counts them apart, so that a run shows only what is new. An id comes from the
file, the text of the line and the change, so it stays when lines move; the
list names each mutant's function too, and this script gives the line where
each stands now, and warns of entries whose id no mutant has any more.
"""

import argparse
import concurrent.futures
import glob
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_EQUIVALENTS = os.path.join(ROOT, "tools", "mutation-equivalents.txt")
DEFAULT_FILES = ["src/*.cpp", "src/*.h", "main.cpp"]
DEFAULT_CTEST = ["-LE", "valgrind", "-E", "_tree$", "--stop-on-failure"]
# Optimized as Release is, preconditions unchecked as there, but without the
# link-time optimization of Release, whose link would take most of each
# mutant's build.
DEFAULT_CMAKE = ["-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"]


@dataclass
class Mutant:
    path: str  # relative to the tree
    line: int  # 1-based
    operator: str
    before: str  # the line's text, stripped
    after: str
    occurrence: int  # which of the same change on lines of the same text
    new_line: str = field(repr=False, default="")  # the whole mutated line
    scope: str = ""  # the function or declaration that holds the line

    @property
    def ident(self):
        key = "\0".join([self.path, self.before, self.operator, self.after, str(self.occurrence)])
        return hashlib.sha1(key.encode()).hexdigest()[:12]

    def describe(self):
        """Where the mutant stands now, and the change."""
        return f"{self.path}:{self.line}: {self.scope}: {self.before}  ->  {self.after}"

    def entry(self):
        """The mutant as a line of the list of equivalents: by its id and its
        function, which do not move when lines are added above it."""
        return f"{self.ident}  # {self.path}: {self.scope}: {self.before}  ->  {self.after}"


# ---------------------------------------------------------------- listing

TOKEN = re.compile(
    r"""(?P<space>\s+)
      | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
      | (?P<name>[A-Za-z_]\w*)
      | (?P<op><<=|>>=|->\*?|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||::|[-+*/%&|^]=|[-+*/%&|^<>=!~?:;,.(){}\[\]#])
      | (?P<other>.)""",
    re.X,
)

# Binary operators and what each may become. Only operators with white space
# on both sides are taken: the layout puts spaces around every binary
# operator and none inside a template's angle brackets.
RELATIONAL = {
    "<": ["<=", ">="],
    "<=": ["<", ">"],
    ">": [">=", "<="],
    ">=": [">", "<"],
    "==": ["!="],
    "!=": ["=="],
}
ARITHMETIC = {
    "+": ["-"],
    "-": ["+"],
    "*": ["/"],
    "/": ["*"],
    "%": ["/"],
    "<<": [">>"],
    ">>": ["<<"],
    "&": ["|"],
    "|": ["&"],
    "^": ["|"],
    "+=": ["-="],
    "-=": ["+="],
    "*=": ["/="],
    "|=": ["&="],
    "&=": ["|="],
}
LOGICAL = {"&&": ["||"], "||": ["&&"]}

DECLARATION_START = {
    "return", "const", "constexpr", "static", "auto", "int", "bool", "char", "unsigned", "double", "float",
    "using", "namespace", "typedef", "struct", "class", "template", "break", "continue", "goto", "case",
    "default", "if", "else", "for", "while", "do", "switch", "public", "private", "protected", "inline",
    "enum", "friend", "explicit", "virtual", "alignas", "extern", "void", "long", "short", "signed",
}


def mask_literals_and_comments(lines):
    """The lines with the text of comments, strings and characters blanked
    (same length), so that no operator is found inside them."""
    masked = []
    in_block = False
    for text in lines:
        out = []
        i = 0
        while i < len(text):
            if in_block:
                end = text.find("*/", i)
                if end < 0:
                    out.append(" " * (len(text) - i))
                    i = len(text)
                else:
                    out.append(" " * (end + 2 - i))
                    i = end + 2
                    in_block = False
                continue
            ch = text[i]
            if text.startswith("//", i):
                out.append(" " * (len(text) - i))
                break
            if text.startswith("/*", i):
                in_block = True
                continue
            if ch in "\"'" and not (ch == "'" and i > 0 and text[i - 1].isalnum()):
                j = i + 1
                while j < len(text) and text[j] != ch:
                    j += 2 if text[j] == "\\" else 1
                out.append(ch + "_" * (min(j, len(text)) - i - 1) + (ch if j < len(text) else ""))
                i = j + 1
                continue
            out.append(ch)
            i += 1
        masked.append("".join(out)[: len(text)])
    return masked


def tokens(text):
    return [(m.lastgroup, m.group(), m.start()) for m in TOKEN.finditer(text)]


def integer_variants(literal):
    """The literal moved by one each way, or nothing when it is not a plain
    integer."""
    m = re.fullmatch(r"(0[xX][0-9A-Fa-f']+|0[0-7']*|[1-9][0-9']*)([uUlLzZ]*)", literal)
    if not m:
        return []
    digits, suffix = m.groups()
    plain = digits.replace("'", "")
    if plain.lower().startswith("0x"):
        value, form = int(plain, 16), ("0x{:0%d%s}" % (len(plain) - 2, "X" if any(c in "ABCDEF" for c in plain) else "x"))
    elif len(plain) > 1 and plain.startswith("0"):
        return []  # octal: none here
    else:
        value, form = int(plain), "{}"
    out = []
    for v in (value + 1, value - 1):
        if v >= 0:
            out.append(form.format(v) + suffix)
    return out


def matching_paren(toks, k):
    depth = 0
    for j in range(k, len(toks)):
        if toks[j][1] == "(":
            depth += 1
        elif toks[j][1] == ")":
            depth -= 1
            if depth == 0:
                return j
    return None


def statement_starts_here(masked, n):
    """Whether line n begins a statement: the code before it ends one."""
    for k in range(n - 1, -1, -1):
        prev = masked[k].strip()
        if prev:
            return prev.endswith((";", "{", "}")) or (prev.endswith(":") and not prev.endswith("::"))
    return True


def line_mutants(path, n, text, code, masked):
    """The mutants of one line: (operator, mutated line)."""
    stripped = code.strip()
    if not stripped or stripped.startswith("#") or "static_assert" in code or "NUMECHO_ASSERT" in code:
        return []
    toks = [t for t in tokens(code)]
    out = []

    def replace(start, end, new):
        return text[:start] + new + text[end:]

    for k, (kind, value, start) in enumerate(toks):
        end = start + len(value)
        spaced = 0 < k < len(toks) - 1 and toks[k - 1][0] == "space" and toks[k + 1][0] == "space"
        if kind == "op" and spaced:
            for table, name in ((RELATIONAL, "relational"), (ARITHMETIC, "arithmetic"), (LOGICAL, "logical")):
                for new in table.get(value, []):
                    out.append((name, replace(start, end, new)))
        elif kind == "op" and value in ("++", "--"):
            out.append(("arithmetic", replace(start, end, "--" if value == "++" else "++")))
        elif kind == "number":
            # Not the digits of an array's size in a declaration's brackets.
            for new in integer_variants(value):
                out.append(("constant", replace(start, end, new)))
        elif kind == "name" and value in ("true", "false"):
            out.append(("constant", replace(start, end, "false" if value == "true" else "true")))
        elif kind == "name" and value in ("if", "while"):
            j = k + 1
            while j < len(toks) and toks[j][0] == "space":
                j += 1
            if j < len(toks) and toks[j][1] == "constexpr":
                continue
            if j < len(toks) and toks[j][1] == "(":
                close = matching_paren(toks, j)
                if close is not None:
                    a, b = toks[j][2] + 1, toks[close][2]
                    cond = text[a:b]
                    if ";" not in code[a:b]:  # not a declaration in the condition
                        out.append(("negate", text[:a] + "!(" + cond + ")" + text[b:]))

    # A return of something else: a constant.
    m = re.match(r"(\s*(?:if \(.*\) )?)return (.+);\s*$", code)
    if m:
        value = m.group(2).strip()
        prefix_end = len(m.group(1)) + len("return ")
        body_end = code.rstrip().rfind(";")
        # true and false the constant operator flips.
        if value not in ("true", "false", "{}", "std::nullopt") and not re.fullmatch(r"-?\w+", value):
            out.append(("return", text[:prefix_end] + "{}" + text[body_end:]))

    # A removed statement: a call or an assignment that the line holds whole.
    if statement_starts_here(masked, n) and stripped.endswith(";"):
        body = stripped
        guard = re.match(r"(if \((.*)\) )(.+;)$", stripped)
        if guard and matching_paren(tokens(stripped), stripped.index("(")) is not None:
            body = guard.group(3)
        first = re.match(r"[A-Za-z_]\w*", body)
        if first and first.group() in DECLARATION_START:
            pass
        elif body.count("(") == body.count(")"):
            head = re.split(r"\s*(?:[-+*/%&|^]?=(?!=)|\()", body, maxsplit=1)[0]
            is_statement = body.startswith(("++", "--", "*", "(")) or (
                re.match(r"[A-Za-z_]", body) is not None and " " not in head.strip())
            if is_statement and body != stripped:
                at = text.rfind(body)
                out.append(("remove", text[:at] + "{}" + text[at + len(body):]))
            elif is_statement:
                indent = text[: len(text) - len(text.lstrip())]
                out.append(("remove", indent + ";"))
    return out


CONTROL = ("if", "else", "for", "while", "do", "switch", "try", "catch", "return", "extern")


def first_top_level(text, chars):
    """Where the first of chars stands outside parentheses and brackets in
    text, or -1."""
    depth = 0
    for i, ch in enumerate(text):
        if depth == 0 and ch in chars:
            return i
        if ch in "([":
            depth += 1
        elif ch in ")]":
            depth -= 1
    return -1


def declared_name(head):
    """The name that a declaration declares, () after a function's: the last
    name before its value, size, parameters or end, with attributes and
    alignas left out."""
    head = re.sub(r"\[\[.*?\]\]|\balignas\s*\([^)]*\)", "", head)
    operator = re.search(r"(?:[A-Za-z_]\w*::)*operator\s*(\(\)|[^\s\w(]+|\s+[A-Za-z_]\w*)\s*(?=\()", head)
    if operator:
        return " ".join(operator.group().split()) + "()"
    at = first_top_level(head, "=[{(;")
    names = re.findall(r"(?:[A-Za-z_~]\w*::)*~?[A-Za-z_]\w*", head[:at] if at >= 0 else head)
    if not names:
        return ""
    return names[-1] + ("()" if at >= 0 and head[at] == "(" else "")


LAMBDA = re.compile(r"\[[^\]]*\]\s*(\(.*\))?\s*(mutable\s*)?(->.*)?$")


def opened_by(head, in_code):
    """What a brace after head opens, as a kind and a name: a type, a
    function or a declared value, named; or, unnamed, a namespace, a block
    (of control, or a lambda passed on) or, within an expression, an init
    (a braced value, which the statement around it goes on after)."""
    head = " ".join(head.split())
    first = re.match(r"[A-Za-z_]\w*", head)
    if not head or (first and first.group() in CONTROL) or head.startswith(("=", ",", "(", ")")):
        return "block", ""
    if first and first.group() == "namespace":
        return "namespace", ""
    kind = re.search(r"\b(?:class|struct|union|enum)\b(?:\s+class)?\s+([A-Za-z_]\w*)", head)
    if kind and first_top_level(head, "(") < 0:
        return "type", kind.group(1)
    equals = first_top_level(head, "=")
    if LAMBDA.search(head):
        return ("value", declared_name(head)) if equals >= 0 else ("block", "")
    if equals >= 0:
        return ("value", declared_name(head)) if not head[equals + 1:].strip() and not in_code else ("init", "")
    if first_top_level(head, "(") < 0:
        return ("init", "") if in_code else ("value", declared_name(head))
    return "function", declared_name(head)


def scopes(masked):
    """For each line, the function or declaration that holds it, as names
    joined by :: ("class_map::fill()", "exponent_cap")."""
    stack = []  # (kind, name) of each open brace
    head = []  # the code since the last ; { or } outside parentheses
    pending = []  # the lines of that code
    depth = 0  # of parentheses in it
    labels = []

    def label(*more):
        return "::".join([name for kind, name in stack if name] + [m for m in more if m])

    def in_code():
        return any(kind in ("function", "value") for kind, _ in stack)

    for n, code in enumerate(masked):
        if code.lstrip().startswith("#"):
            code = ""
        labels.append(label())
        for ch in code:
            if ch in "{};" and depth == 0:
                if ch == "{":
                    stack.append(opened_by("".join(head), in_code()))
                    if stack[-1][0] in ("function", "value"):
                        for k in pending:
                            labels[k] = label()
                    # The deepest scope that the line reaches, where its
                    # change most likely stands.
                    if len(label()) > len(labels[n]):
                        labels[n] = label()
                    if stack[-1][0] == "init":
                        continue
                elif ch == "}" and stack:
                    if stack.pop()[0] == "init":
                        continue
                elif ch == ";" and not in_code():
                    # A declaration outside functions: named after what it
                    # declares.
                    for k in pending:
                        labels[k] = label(declared_name("".join(head)))
                head, pending = [], []
                continue
            depth += {"(": 1, ")": -1}.get(ch, 0)
            head.append(ch)
            if not ch.isspace() and pending[-1:] != [n]:
                pending.append(n)
        head.append(" ")
        if "".join(head).strip().endswith(":") and not in_code():  # an access label
            head, pending = [], []
    return labels


def list_mutants(paths):
    mutants = []
    for path in paths:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            lines = f.read().split("\n")
        masked = mask_literals_and_comments(lines)
        # The id counts a change among the lines of the same text, so that it
        # does not move when lines are added above.
        seen = {}
        labels = scopes(masked)
        for n, (text, code) in enumerate(zip(lines, masked)):
            for operator, new_line in line_mutants(path, n, text, code, masked):
                after = new_line.strip()
                key = (text.strip(), operator, after)
                seen[key] = seen.get(key, 0) + 1
                mutants.append(Mutant(path, n + 1, operator, text.strip(), after, seen[key] - 1, new_line,
                                      labels[n] or "(file scope)"))
    return mutants


def resolve_files(patterns):
    paths = []
    for pattern in patterns:
        matches = sorted(glob.glob(os.path.join(ROOT, pattern))) or sorted(glob.glob(pattern))
        if not matches:
            sys.exit(f"mutate.py: no file matches {pattern}")
        for m in matches:
            rel = os.path.relpath(os.path.abspath(m), ROOT)
            if rel.startswith(".."):
                sys.exit(f"mutate.py: {m} lies outside the tree")
            if rel not in paths:
                paths.append(rel)
    return paths


def read_equivalents(path):
    """The entries of the list of equivalent mutants, by id: the first word
    of each line that is not a comment, with its file (what follows the #,
    up to the first colon) and the number of its line in the list."""
    entries = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                code, _, comment = line.partition("#")
                if code.split():
                    entries[code.split()[0]] = (comment.split(":", 1)[0].strip(), number)
    return entries


def stale_entries(entries):
    """The entries whose id no mutant of their file has any more: the line
    they name has changed, or is gone."""
    files = sorted({path for path, _ in entries.values() if os.path.isfile(os.path.join(ROOT, path))})
    current = {m.ident for m in list_mutants(files)}
    return sorted((number, ident, path) for ident, (path, number) in entries.items() if ident not in current)


# ---------------------------------------------------------------- running


class Worker:
    """A copy of the tree with its own configured build folder."""

    def __init__(self, base, index, args):
        self.tree = os.path.join(base, f"tree{index}")
        self.build = os.path.join(self.tree, "build-mutate")
        self.args = args
        self.log = os.path.join(base, f"worker{index}.log")

    def prepare(self, files):
        os.makedirs(self.tree)
        for rel in files:
            dst = os.path.join(self.tree, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, rel), dst)
        configure = ["cmake", "-S", self.tree, "-B", self.build, "-DNUMECHO_WERROR=OFF"] + DEFAULT_CMAKE + self.args.cmake_arg
        if self.args.preset:
            # The preset names its generator, or none; -B puts the build
            # here, not in the preset's folder.
            configure[1:1] = ["--preset", self.args.preset]
        elif shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        if self.run(configure, 600) != 0:
            raise RuntimeError(f"the unchanged tree does not configure: see {self.log}")
        if self.run(["cmake", "--build", self.build, "--parallel", str(self.args.build_jobs)], 1200) != 0:
            raise RuntimeError(f"the unchanged tree does not build: see {self.log}")
        if self.test() != "passed":
            raise RuntimeError(f"the tests fail on the unchanged tree: see {self.log}")
        # The files this build compiles, the headers they include with them,
        # from Ninja's record of what each object depends on: a mutant of any
        # other file is not built in. Without Ninja every mutant is built.
        self.built_in = None
        ninja = os.path.exists(os.path.join(self.build, "build.ninja")) and shutil.which("ninja")
        if ninja and self.run(["ninja", "-C", self.build, "-t", "deps"], 120) == 0:
            self.built_in = {os.path.realpath(os.path.join(self.build, line.strip()))
                             for line in self.output.splitlines() if line.startswith(" ")}
        self.programs = self.fingerprint()

    def fingerprint(self):
        """The hashes of the executables and libraries the tests run."""
        found = {}
        for folder, _, names in os.walk(self.build):
            for name in names:
                path = os.path.join(folder, name)
                if "CMakeFiles" not in path and os.access(path, os.X_OK) and not name.endswith((".sh", ".py")):
                    with open(path, "rb") as f:
                        found[os.path.relpath(path, self.build)] = hashlib.sha256(f.read()).hexdigest()
        return found

    def run(self, command, timeout):
        """Runs command with its output to the log; returns its status, None
        after the timeout, and keeps its output in self.output."""
        with open(self.log, "a") as log:
            log.write("$ " + " ".join(command) + "\n")
            log.flush()
            try:
                done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                                      stdin=subprocess.DEVNULL)
                self.output = done.stdout.decode(errors="replace")
                log.write(self.output)
                return done.returncode
            except subprocess.TimeoutExpired:
                self.output = ""
                return None

    def test(self):
        """"passed", or "failed" with the names of the tests that failed."""
        command = ["ctest", "--test-dir", self.build, "--timeout", str(self.args.timeout), "-j",
                   str(self.args.test_jobs)] + self.args.ctest
        # All of ctest's tests at their timeout, as a bound on the whole.
        code = self.run(command, self.args.timeout * 40)
        if code == 0:
            return "passed"
        failed = re.findall(r"Test +#\d+: (\S+) \.*\s*\*+(\w+)", self.output)
        self.failed = ", ".join(f"{name} ({how.lower()})" for name, how in failed) or "ctest"
        return "failed"

    def try_mutant(self, mutant):
        target = os.path.join(self.tree, mutant.path)
        with open(target, encoding="utf-8") as f:
            original = f.read()
        lines = original.split("\n")
        lines[mutant.line - 1] = mutant.new_line
        if self.built_in is not None and os.path.realpath(target) not in self.built_in:
            return "not built in"
        try:
            write(target, "\n".join(lines))
            built = self.run(["cmake", "--build", self.build, "--parallel", str(self.args.build_jobs)], 600)
            if built != 0:
                return "not compiled"
            # The compiler may make the very same code of a mutant: a
            # branch that the preprocessor or an if constexpr drops, a value
            # that is never read. No test can tell it apart.
            if self.fingerprint() == self.programs:
                return "same code"
            return "killed" if self.test() == "failed" else "survived"
        finally:
            # Written after the mutant's objects, so newer than they are: the
            # next build compiles the file again.
            write(target, original)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def tree_files():
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-co", "--exclude-standard", "-z"],
                            capture_output=True, check=True).stdout.decode().split("\0")
    return [p for p in listed if p and os.path.isfile(os.path.join(ROOT, p))]


def run_sample(sample, args):
    base = tempfile.mkdtemp(prefix="numecho-mutate-")
    files = tree_files()
    workers = [Worker(base, k, args) for k in range(min(args.jobs, max(1, len(sample))))]
    print(f"preparing {len(workers)} build folders in {base}", file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        for f in [pool.submit(w.prepare, files) for w in workers]:
            f.result()
    free = list(workers)
    lock = threading.Lock()
    results = {}
    killed_by = {}
    done = [0]

    def one(mutant):
        with lock:
            worker = free.pop()
        try:
            worker.failed = ""
            outcome = worker.try_mutant(mutant)
            killed_by[mutant.ident] = worker.failed
        finally:
            with lock:
                free.append(worker)
        with lock:
            done[0] += 1
            results[mutant.ident] = outcome
            by = f" by {killed_by[mutant.ident]}" if outcome == "killed" else ""
            print(f"[{done[0]}/{len(sample)}] {outcome}{by}: {mutant.describe()}", file=sys.stderr, flush=True)
        return outcome

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(one, sample))

    # Each tree is back as it was: its build must pass again, or the
    # outcomes above are not to be trusted (a stale object, a flaky test).
    def recheck(worker):
        built = worker.run(["cmake", "--build", worker.build, "--parallel", str(args.build_jobs)], 1200)
        return built == 0 and worker.test() == "passed"

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        rechecked = list(pool.map(recheck, workers))
    if not all(rechecked):
        print(f"WARNING: {rechecked.count(False)} of the trees, restored, fail their tests: see the logs in {base}",
              file=sys.stderr)
        args.keep = True
    if not args.keep:
        shutil.rmtree(base, ignore_errors=True)
    return results, killed_by


# ---------------------------------------------------------------- reporting


def report(sample, results, equivalents, out):
    def tally(key):
        table = {}
        for m in sample:
            row = table.setdefault(key(m), {"compiled": 0, "killed": 0, "survived": 0, "equivalent": 0,
                                            "not compiled": 0, "not built in": 0, "same code": 0})
            outcome = results.get(m.ident, "equivalent")
            if outcome in ("equivalent", "not compiled", "not built in", "same code"):
                row[outcome] += 1
            else:
                row["compiled"] += 1
                row[outcome] += 1
        return table

    def score(row):
        return f"{100 * row['killed'] / row['compiled']:.0f}%" if row["compiled"] else "-"

    def print_table(title, table):
        print(f"\n{title:<28} {'compiled':>8} {'killed':>7} {'survived':>8} {'score':>6} {'listed':>6} "
              f"{'no build':>8} {'not in':>6} {'same':>5}", file=out)
        for name in sorted(table):
            r = table[name]
            print(f"{name:<28} {r['compiled']:>8} {r['killed']:>7} {r['survived']:>8} {score(r):>6} "
                  f"{r['equivalent']:>6} {r['not compiled']:>8} {r['not built in']:>6} {r['same code']:>5}", file=out)

    total = tally(lambda m: "all")["all"] if sample else None
    if total:
        print(f"mutants tried: {len(sample)}; not compiled {total['not compiled']}, in no file this build compiles "
              f"{total['not built in']}, compiled to the same code {total['same code']}, "
              f"compiled {total['compiled']}, "
              f"killed {total['killed']}, survived {total['survived']}, score {score(total)}; "
              f"listed as equivalent and not built: {total['equivalent']}", file=out)
    print_table("by file", tally(lambda m: m.path))
    print_table("by operator", tally(lambda m: m.operator))
    print("(listed: in the list of equivalents, not built; no build: did not compile; not in: in no file that this "
          "build compiles; same: compiled to the same programs, not tested)", file=out)
    listed = [m for m in sample if m.ident in equivalents]
    if listed:
        print(f"\nlisted as equivalent ({len(listed)}), each where it stands now, as file:line: function: "
              "before -> after [id]:", file=out)
        for m in listed:
            print(f"{m.describe()}  [{m.ident}]", file=out)
    survivors = [m for m in sample if results.get(m.ident) == "survived"]
    print(f"\nsurvivors ({len(survivors)}), each as file:line: function: before -> after [id], then as an entry "
          "of the list of equivalents:", file=out)
    for m in survivors:
        print(f"{m.describe()}  [{m.ident}]\n  {m.entry()}", file=out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("files", nargs="*", help=f"files or globs, relative to the tree (default: {' '.join(DEFAULT_FILES)})")
    parser.add_argument("--list", action="store_true", help="list the mutants with their ids, and build none")
    parser.add_argument("--sample", type=int, default=0, help="how many mutants to try, drawn at random (default: all)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the draw (default: 1)")
    parser.add_argument("--jobs", type=int, default=4, help="mutants built and tested at once (default: 4)")
    parser.add_argument("--build-jobs", type=int, default=1, help="compiler jobs per mutant (default: 1)")
    parser.add_argument("--test-jobs", type=int, default=2, help="tests run at once per mutant (default: 2)")
    parser.add_argument("--timeout", type=int, default=60, help="seconds each test may take (default: 60)")
    parser.add_argument("--equivalents", default=DEFAULT_EQUIVALENTS, help="the list of equivalent mutants")
    parser.add_argument("--preset", help="configure each build folder with this preset of CMakePresets.json")
    parser.add_argument("--cmake-arg", action="append", default=[],
                        help=f"passed to cmake when configuring, after {' '.join(DEFAULT_CMAKE)}")
    parser.add_argument("--ctest", nargs=argparse.REMAINDER, default=DEFAULT_CTEST,
                        help=f"ctest's options, the rest of the line (default: {' '.join(DEFAULT_CTEST)})")
    parser.add_argument("--ids", help="try only these mutants, listed ones too: ids separated by commas")
    parser.add_argument("--json", help="also write the outcome of each mutant here")
    parser.add_argument("--keep", action="store_true", help="keep the build folders")
    args = parser.parse_args()

    paths = resolve_files(args.files or DEFAULT_FILES)
    mutants = list_mutants(paths)
    equivalents = read_equivalents(args.equivalents)
    for number, ident, path in stale_entries(equivalents):
        print(f"mutate.py: warning: {os.path.relpath(args.equivalents)}:{number}: no mutant of {path} has the id "
              f"{ident} any more: its line has changed; try the mutant again, or remove the entry", file=sys.stderr)
    if args.ids:
        wanted = set(args.ids.split(","))
        mutants = [m for m in mutants if m.ident in wanted]
        if len(mutants) != len(wanted):
            sys.exit(f"mutate.py: no mutant has the id {' '.join(wanted - {m.ident for m in mutants})}")
    if args.list:
        for m in mutants:
            mark = "  (listed as equivalent)" if m.ident in equivalents else ""
            print(f"{m.ident} {m.operator:<10} {m.describe()}{mark}")
        print(f"{len(mutants)} mutants", file=sys.stderr)
        return 0
    if args.ids:
        # Named, a listed mutant is built too: to see whether a test now
        # kills it.
        equivalents = {}

    # The draw is made from all the mutants, the equivalent ones among them,
    # so that the same seed draws the same sample whatever the list holds.
    sample = mutants
    if args.sample and args.sample < len(mutants):
        sample = random.Random(args.seed).sample(mutants, args.sample)
        sample.sort(key=lambda m: (m.path, m.line))
    to_build = [m for m in sample if m.ident not in equivalents]
    print(f"{len(mutants)} mutants in {len(paths)} files; trying {len(sample)} (seed {args.seed}), "
          f"{len(sample) - len(to_build)} of them listed as equivalent", file=sys.stderr)
    results, killed_by = run_sample(to_build, args) if to_build else ({}, {})
    report(sample, results, equivalents, sys.stdout)
    if args.json:
        with open(args.json, "w") as f:
            json.dump([{"id": m.ident, "file": m.path, "line": m.line, "operator": m.operator, "before": m.before,
                        "after": m.after, "outcome": results.get(m.ident, "equivalent"),
                        "killed_by": killed_by.get(m.ident, "")} for m in sample], f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
