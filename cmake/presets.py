#!/usr/bin/env python3
"""What CMakePresets.json defines, for the scripts that take numecho's
configurations from it rather than naming them.

usage: presets.py tested [ROOT]   the presets whose workflow runs the tests, in
                                  the file's order, one a line: NAME, a tab, and
                                  its configure preset's display name
       presets.py toolchain NAME [ROOT]
                                  prints the toolchain file of configure preset
                                  NAME, its own or inherited; nothing where it
                                  builds with this machine's own compiler
       presets.py buildable NAME [ROOT]
                                  succeeds when this machine has what preset
                                  NAME's toolchain file needs (its compiler and
                                  emulator); otherwise prints why not and fails
       presets.py emulator NAME [ROOT]
                                  the command that preset NAME's tests run
                                  under (qemu-user, Wine, node), empty for
                                  none, as its toolchain file sets it here
       presets.py compiler NAME [ROOT]
                                  the C++ compiler of preset NAME's toolchain
                                  file, c++ where it has none

ROOT is the source folder that holds CMakePresets.json (by default the one
above this file's folder)."""

import json
import os
import subprocess
import sys
import tempfile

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


def buildable(presets, name, root=ROOT):
    """None when this machine can build configure preset NAME, else why
    not. A toolchain file run as a CMake script makes the checks it makes
    when a build reads it, and stops with the same message: a preset with
    none uses this machine's own compiler."""
    toolchain = toolchain_file(presets, name, root)
    if toolchain is None:
        return None
    run = subprocess.run(["cmake", "-P", toolchain], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, check=False)
    return None if run.returncode == 0 else run.stdout.strip() or f"cmake -P {toolchain} failed"


TOOLCHAIN_FACTS = """include("${TOOLCHAIN}")
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
  message(NOTICE "emulator ${word}")
endforeach()
message(NOTICE "compiler ${CMAKE_CXX_COMPILER}")
"""


def toolchain_facts(source, preset):
    """The emulator (a command, empty for none) and the C++ compiler of the
    preset's toolchain file, as CMake reads that file; the system's c++
    where the preset has none."""
    toolchain = toolchain_file(load(source), preset, source)
    if toolchain is None:
        return [], "c++"
    with tempfile.NamedTemporaryFile("w", suffix=".cmake") as script:
        script.write(TOOLCHAIN_FACTS)
        script.flush()
        said = subprocess.run(["cmake", f"-DTOOLCHAIN={toolchain}", "-P", script.name], capture_output=True,
                              text=True, check=True).stderr.splitlines()
    emulator = [line.split(" ", 1)[1] for line in said if line.startswith("emulator ")]
    compiler = [line.split(" ", 1)[1] for line in said if line.startswith("compiler ")]
    return emulator, compiler[0]


def main():
    if len(sys.argv) in (2, 3) and sys.argv[1] == "tested":
        presets = load(sys.argv[2] if len(sys.argv) == 3 else ROOT)
        visible = configure_presets(presets)
        for name in tested(presets):
            print(f"{name}\t{visible[name].get('displayName', '')}")
    elif len(sys.argv) in (3, 4) and sys.argv[1] == "toolchain":
        root = sys.argv[3] if len(sys.argv) == 4 else ROOT
        print(toolchain_file(load(root), sys.argv[2], root) or "")
    elif len(sys.argv) in (3, 4) and sys.argv[1] == "buildable":
        root = sys.argv[3] if len(sys.argv) == 4 else ROOT
        presets = load(root)
        if sys.argv[2] not in configure_presets(presets):
            sys.exit(f"no configure preset {sys.argv[2]!r} in {os.path.join(root, 'CMakePresets.json')}")
        why_not = buildable(presets, sys.argv[2], root)
        if why_not:
            sys.exit(why_not)
    elif len(sys.argv) in (3, 4) and sys.argv[1] == "emulator":
        root = sys.argv[3] if len(sys.argv) == 4 else ROOT
        if sys.argv[2] not in configure_presets(load(root)):
            sys.exit(f"no configure preset {sys.argv[2]!r} in {os.path.join(root, 'CMakePresets.json')}")
        print(" ".join(toolchain_facts(root, sys.argv[2])[0]))
    elif len(sys.argv) in (3, 4) and sys.argv[1] == "compiler":
        root = sys.argv[3] if len(sys.argv) == 4 else ROOT
        if sys.argv[2] not in configure_presets(load(root)):
            sys.exit(f"no configure preset {sys.argv[2]!r} in {os.path.join(root, 'CMakePresets.json')}")
        print(toolchain_facts(root, sys.argv[2])[1])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
