#!/usr/bin/env python3
"""Holds the tree's files to their layout.

  tests/source_layout.py [ROOT]

- Every folder that holds code (and every folder of code's files: a
  folder below one counts apart) has its row in CONTRIBUTING.md's table of
  folders, which says its role in one sentence, and every row names such a
  folder. tests/ holds what ctest runs: each of its files is named in
  tests/CMakeLists.txt or in a toolchain file of cmake/toolchains/, or is
  included or imported by a file of tests/ that is. tools/ holds what a
  person runs: each of its scripts has a smoke test, named in
  tests/CMakeLists.txt, and each of its other files is read by a script
  there.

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
IMPORT = re.compile(r"^\s*(?:from\s+(\w+)\s+import|import\s+(\w+))", re.M)

# What code is written in, by the end of a file's name; a folder that holds
# none of them (doc/, examples/) holds no code.
CODE = (".h", ".cpp", ".c", ".py", ".sh", ".cmake", ".mjs", "CMakeLists.txt")
# Not the tree's own: build folders, the fuzzer's corpus, bytecode.
NOT_THE_TREE = re.compile(r"^(\.git|build.*|fuzz-corpus|__pycache__)$")
FOLDER_ROW = re.compile(r"^\| `([^`]+)/` \|")


def code_folders(root):
    """Every folder below root, by its path from root, that holds a file of
    code, and root itself as "." when it does."""
    found = set()
    for folder, dirs, names in os.walk(root):
        if "CMakeCache.txt" in names:  # a build folder, whatever its name
            dirs[:] = []
            continue
        dirs[:] = [d for d in dirs if not NOT_THE_TREE.match(d)]
        if any(n.endswith(CODE) for n in names):
            found.add(os.path.relpath(folder, root).replace(os.sep, "/"))
    return found


def folder_rows(root):
    """The folders that CONTRIBUTING.md's table of folders names."""
    with open(os.path.join(root, "CONTRIBUTING.md"), encoding="utf-8") as f:
        return [m.group(1) for line in f if (m := FOLDER_ROW.match(line))]


def read(root, *path):
    with open(os.path.join(root, *path), encoding="utf-8") as f:
        return f.read()


def folder_faults(root):
    """What stands against the roles of the folders."""
    faults = []
    folders = code_folders(root) - {"."}
    rows = folder_rows(root)
    for folder in sorted(folders - set(rows)):
        faults.append(f"{folder}/: holds code, but CONTRIBUTING.md's table of folders has no row for it")
    for folder in sorted(f for f in set(rows) if not os.path.isdir(os.path.join(root, f))):
        faults.append(f"CONTRIBUTING.md's table of folders names {folder}/, which is not in the tree")

    # tests/: what ctest runs, and what that includes or imports.
    tests = os.path.join(root, "tests")
    names = sorted(n for n in os.listdir(tests) if os.path.isfile(os.path.join(tests, n)) and n != "CMakeLists.txt")
    toolchains = os.path.join(root, "cmake", "toolchains")
    named = read(root, "tests", "CMakeLists.txt") + "".join(
        read(root, "cmake", "toolchains", t) for t in sorted(os.listdir(toolchains)))
    run = {n for n in names if re.search(r"\b" + re.escape(n) + r"\b", named)}
    while True:
        reached = set()
        for n in run:
            if n.endswith((".h", ".cpp", ".py")):
                text = read(root, "tests", n)
                reached |= {os.path.basename(i) for i in INCLUDE.findall(text)}
                reached |= {a + ".py" for pair in IMPORT.findall(text) for a in pair if a}
        if reached & set(names) <= run:
            break
        run |= reached & set(names)
    for n in names:
        if n not in run:
            faults.append(f"tests/{n}: ctest runs it not, nor includes nor imports it from what it runs")

    # tools/: what a person runs, each tool with its smoke test.
    cmake_tests = read(root, "tests", "CMakeLists.txt")
    tools = sorted(os.listdir(os.path.join(root, "tools")))
    scripts = [n for n in tools if n.endswith(CODE)]
    for n in scripts:
        if not re.search(r"tools/" + re.escape(n) + r"\b", cmake_tests):
            faults.append(f"tools/{n}: no smoke test in tests/CMakeLists.txt")
    script_texts = "".join(read(root, "tools", n) for n in scripts)
    for n in tools:
        if n not in scripts and not NOT_THE_TREE.match(n) and n not in script_texts:
            faults.append(f"tools/{n}: neither a tool nor read by one")
    return faults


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
            faults.append(f"{path}: in no layer of tests/source_layout.py")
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
        faults.append(f"{name}: in a layer of tests/source_layout.py, but no such file is in src/")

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

    faults += folder_faults(root)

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
          f"{len(sources)} sources, each with its tests; {len(code_folders(root) - {'.'})} folders of code, each in "
          f"its role")
    return 0


if __name__ == "__main__":
    sys.exit(main())
