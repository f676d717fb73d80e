#!/usr/bin/env python3
"""Checks that the documents' tables of configurations name exactly the
presets of CMakePresets.json, each once: the README's platforms table every
preset whose workflow runs the tests, and CONTRIBUTING's presets table every
configure preset that may be used; and that each platform of
packaging/release-platforms.txt is built by a preset whose workflow runs the
tests, so that no release ships a platform CI does not test.
CMakePresets.json is the one table of platforms: a preset added without its
row, or a row left after its preset went, fails here.

usage: PYTHONPATH=cmake python3 tests/preset_tables_test.py [ROOT]
  ROOT is the source folder; by default the one above this file's folder."""

import os
import re
import sys

import presets  # cmake/presets.py, on PYTHONPATH

HERE = os.path.dirname(os.path.abspath(__file__))

# (document, the heading its table follows, the table's column of presets,
# which presets it must name)
TABLES = [
    ("README.md", "## Platforms", "toolchain (preset)", presets.tested),
    ("CONTRIBUTING.md", "## Building and testing: the presets", "preset",
     lambda p: list(presets.configure_presets(p))),
]


def named_presets(path, heading, column):
    """The names in backquotes in the column of the first table after the
    heading, in the order of its rows."""
    with open(path) as f:
        lines = f.read().split("\n")
    if heading not in lines:
        sys.exit(f"{path}: no heading {heading!r}")
    rows = []
    for line in lines[lines.index(heading) + 1:]:
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows or line.startswith("#"):
            break
    if not rows or column not in rows[0]:
        sys.exit(f"{path}: no table with a column {column!r} after {heading!r}")
    at = rows[0].index(column)
    return [name for row in rows[2:] for name in re.findall(r"`([^`]+)`", row[at])]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
    defined = presets.load(root)
    faults = []
    for document, heading, column, wanted in TABLES:
        named = named_presets(os.path.join(root, document), heading, column)
        due = wanted(defined)
        missing = [n for n in due if n not in named]
        extra = [n for n in named if n not in due]
        twice = sorted({n for n in named if named.count(n) > 1})
        for what, names in (("has no row for", missing), ("names no such preset as", extra),
                            ("names more than once", twice)):
            if names:
                faults.append(f"{document}, the table after {heading!r}, {what}: {', '.join(names)}")
    release_platforms = os.path.join(root, "packaging", "release-platforms.txt")
    with open(release_platforms) as f:
        rows = [line.split() for line in f if line.strip() and not line.startswith("#")]
    tested = presets.tested(defined)
    for row in rows:
        if len(row) < 3 or row[1] not in tested:
            faults.append(f"packaging/release-platforms.txt: {' '.join(row)!r} names no tested preset")
    if faults:
        sys.exit("\n".join(faults))
    print(f"README.md and CONTRIBUTING.md name exactly the presets; the {len(rows)} release platforms are built"
          " by tested presets")


if __name__ == "__main__":
    main()
