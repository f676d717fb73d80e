#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus into a folder: every file content of
the black-box test table, read whole (first byte 0) and cut into pieces of 1
and of 3 bytes."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from program_test import CASES  # noqa: E402

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for n, (content, _, _, _) in enumerate(CASES):
    for name, head in (("whole", b"\x00"), ("bytes", b"\x0f" + b"\x00" * 15), ("threes", b"\x0f" + b"\x02" * 15)):
        with open(os.path.join(folder, f"case{n:02d}-{name}"), "wb") as f:
            f.write(head + content)
