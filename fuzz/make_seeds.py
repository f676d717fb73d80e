#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus into a folder: every file content of
the black-box test table, read whole (first byte 0) and cut into pieces of 1
and of 3 bytes. The table is tests/program_test.py's, imported from PYTHONPATH.

usage: PYTHONPATH=tests python3 fuzz/make_seeds.py FOLDER"""

import os
import sys

from program_test import CASES

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for n, (content, _, _, _) in enumerate(CASES):
    for name, head in (("whole", b"\x00"), ("bytes", b"\x0f" + b"\x00" * 15), ("threes", b"\x0f" + b"\x02" * 15)):
        with open(os.path.join(folder, f"case{n:02d}-{name}"), "wb") as f:
            f.write(head + content)
