#!/usr/bin/env python3
"""What CMakePresets.json defines, for the scripts that take numecho's
configurations from it rather than naming them.

usage: presets.py tested [ROOT]   the presets whose workflow runs the tests, in
                                  the file's order, one a line: NAME, a tab, and
                                  its configure preset's display name

ROOT is the source folder that holds CMakePresets.json (by default the one
above this file's folder)."""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load(root=ROOT):
    with open(os.path.join(root, "CMakePresets.json")) as f:
        return json.load(f)


def configure_presets(presets):
    """The configure presets that may be used, by name (the hidden ones,
    which others inherit from, left out)."""
    return {p["name"]: p for p in presets["configurePresets"] if not p.get("hidden")}


def tested(presets):
    """The names of the workflow presets that have a test step: the
    configurations that CI builds and tests, each against the oracle."""
    return [w["name"] for w in presets["workflowPresets"] if any(s["type"] == "test" for s in w["steps"])]


def toolchain_file(presets, name, root=ROOT):
    """The toolchain file of configure preset NAME, as its own or an
    inherited toolchainFile gives it, or None for a build on this machine's
    own compiler."""
    by_name = {p["name"]: p for p in presets["configurePresets"]}
    preset = by_name[name]
    if "toolchainFile" in preset:
        return preset["toolchainFile"].replace("${sourceDir}", root)
    inherits = preset.get("inherits", [])
    for parent in [inherits] if isinstance(inherits, str) else inherits:
        found = toolchain_file(presets, parent, root)
        if found:
            return found
    return None


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[1] != "tested":
        sys.exit(__doc__)
    presets = load(sys.argv[2] if len(sys.argv) == 3 else ROOT)
    visible = configure_presets(presets)
    for name in tested(presets):
        print(f"{name}\t{visible[name].get('displayName', '')}")


if __name__ == "__main__":
    main()
