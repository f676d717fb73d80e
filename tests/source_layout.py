#!/usr/bin/env python3
"""Holds the files of src/ to their layout.

  tools/check_layout.py [ROOT]

- Every file of src/ (and main.cpp) stands in one layer of LAYERS, and
  includes files of lower layers only: the walk of a number runs down them,
  and no include runs back up or round in a circle. A .cpp may include its
  own header, and a header the other half of its own pair, nothing else of
  its layer.
- Only the files of SEAM include platform.h: the scanner and the routes
  build and run with no operating system behind them.
- Every .cpp of src/ has its unit tests in tests/NAME_test.cpp, the two
  platform seams in tests/platform_test.cpp; every tests/*_test.cpp is named
  after a file of src/, and tests/CMakeLists.txt builds it.

Prints each fault and exits with 1 when there is one.
"""

import os
import re
import sys

# From the top down. A file's name without its extension names it, so a
# header and its .cpp stand in one place.
LAYERS = [
    ["main"],
    # the echo loop, and the file it reads
    ["echo_numbers", "file_source"],
    # the two steps of each number: scan it, then make its line
    ["number_scanner", "echo_line"],
    # the scanner's fast scan; the two routes to a line, which never see
    # each other
    ["token_scan", "fast_route", "exact_route"],
    # what those are made of
    ["character_classes", "digit_gather", "fast_route_bounds", "format_six_digits", "line_length", "byte_source",
     "platform"],
    # the scanned number, and characters a word at a time
    ["decimal", "word_ops", "cpu_features"],
    ["contract"],
]

SEAM = {"main", "file_source", "platform"}

# The .cpp files that implement a header of another name: each stands where
# its header does, and shares its test file.
IMPLEMENTS = {"platform_posix": "platform", "platform_windows": "platform"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def unit(path):
    return os.path.splitext(os.path.basename(path))[0]


def place(path):
    """The name a file stands under in LAYERS."""
    return IMPLEMENTS.get(unit(path), unit(path))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(root, "src")
    files = sorted(os.path.join("src", f) for f in os.listdir(src) if f.endswith((".h", ".cpp")))
    files.append("main.cpp")
    layer = {name: depth for depth, names in enumerate(LAYERS) for name in names}
    faults = []

    graph = {}
    for path in files:
        name = place(path)
        if name not in layer:
            faults.append(f"{path}: in no layer of tools/check_layout.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            included = [unit(i) for i in INCLUDE.findall(f.read())]
        graph.setdefault(name, set())
        for target in included:
            if target not in layer:
                faults.append(f"{path}: includes {target}, which is in no layer")
                continue
            if target != name:
                graph[name].add(target)
                if layer[target] <= layer[name]:
                    where = "its own layer" if layer[target] == layer[name] else "a layer above"
                    faults.append(f"{path}: includes {target}, of {where}")
            if target == "platform" and name not in SEAM:
                faults.append(f"{path}: includes platform.h, which only {', '.join(sorted(SEAM))} may")

    for name in sorted(set(layer) - {place(p) for p in files}):
        faults.append(f"{name}: in a layer of tools/check_layout.py, but no such file is in src/")

    # Layers forbid a circle already; this says where one runs, should the
    # layers be changed to allow it.
    state = {}

    def visit(name, trail):
        state[name] = "open"
        for target in sorted(graph.get(name, ())):
            if state.get(target) == "open":
                faults.append("a circle of includes: " + " -> ".join(trail[trail.index(target):] + [name, target]))
            elif target not in state:
                visit(target, trail + [name])
        state[name] = "done"

    for name in sorted(graph):
        if name not in state:
            visit(name, [])

    tests = os.path.join(root, "tests")
    with open(os.path.join(tests, "CMakeLists.txt"), encoding="utf-8") as f:
        built = set(re.findall(r"\b(\w+_test)\.cpp\b", f.read()))
    test_files = {unit(f) for f in os.listdir(tests) if f.endswith("_test.cpp")}
    sources = [p for p in files if p.startswith("src") and p.endswith(".cpp")]
    for path in sources:
        if place(path) + "_test" not in test_files:
            faults.append(f"{path}: no tests/{place(path)}_test.cpp")
    for name in sorted({n[: -len("_test")] for n in test_files} - set(layer)):
        faults.append(f"tests/{name}_test.cpp: named after no file of src/")
    for name in sorted(test_files - built):
        faults.append(f"tests/{name}.cpp: not built by tests/CMakeLists.txt")

    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"layout: {len(files)} files in {len(LAYERS)} layers, {sum(map(len, graph.values()))} includes, all downward; "
          f"{len(sources)} sources, each with its tests")
    return 0


if __name__ == "__main__":
    sys.exit(main())
