#!/usr/bin/env python3
"""Checks the flags and definitions that numecho's build gives each target,
as CMake's file API reports them: configures the source folder afresh in
each build type, and once with the sanitizers, with CI set in the
environment as every CI service sets it (nothing may read it), and holds that

- no file is built with warnings as errors unless NUMECHO_WERROR asks for
  it, whatever the environment says; and with it, numecho's own files are;
- every target of numecho's own code has its warnings and its hardening: a
  stack protector, position-independent executables, relocations read-only
  at start-up, and _FORTIFY_SOURCE in each build type that optimizes; and,
  with the sanitizers, its checked preconditions (NUMECHO_CONTRACTS);
- a library built here from its own source (GoogleTest) has none of them,
  and no definition of numecho's (NUMECHO_...); when the GoogleTest source
  is given, it must be among the targets, so that this is seen.

usage: build_flags_test.py SOURCE WORK GENERATOR COMPILER [CMAKE_ARG]...
  WORK is a folder for the trees configured here; each CMAKE_ARG is passed
  to every configure (a toolchain file, the GoogleTest source)."""

import concurrent.futures
import glob
import json
import os
import shutil
import subprocess
import sys

WARNINGS = ["-Wall", "-Wextra", "-Wpedantic"]
OPTIMIZED = ["Release", "RelWithDebInfo", "MinSizeRel"]
# Each configuration: its folder, its build type, and the options it asks
# for, warnings as errors or the sanitizers.
BUILDS = [(build_type, build_type, []) for build_type in OPTIMIZED] + [
    ("Debug", "Debug", ["-DNUMECHO_WERROR=ON"]),
    ("RelWithDebInfo-sanitize", "RelWithDebInfo", ["-DNUMECHO_SANITIZE=ON"]),
]


def configure(source, work, generator, compiler, extra, folder, build_type, options):
    """Configures a fresh tree; returns each target's kind, compile flags,
    definitions and link flags, and whether its sources are numecho's own,
    by target name."""
    tree = os.path.join(work, folder)
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(os.path.join(tree, ".cmake", "api", "v1", "query"))
    open(os.path.join(tree, ".cmake", "api", "v1", "query", "codemodel-v2"), "w").close()
    # The environment of a CI service; the flags that CMake itself would take
    # from the environment are left out, so that only the build's own show.
    env = {k: v for k, v in os.environ.items() if k not in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
    env["CI"] = "true"
    command = ["cmake", "-S", source, "-B", tree, "-G", generator, f"-DCMAKE_CXX_COMPILER={compiler}",
               f"-DCMAKE_BUILD_TYPE={build_type}", *extra, *options]
    run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{run.stdout}")
    reply = os.path.join(tree, ".cmake", "api", "v1", "reply")
    index = json.load(open(max(glob.glob(os.path.join(reply, "index-*.json")))))
    model = json.load(open(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"])))
    source_root = os.path.realpath(source)
    build_root = os.path.realpath(tree)
    targets = {}
    for target in model["configurations"][0]["targets"]:
        data = json.load(open(os.path.join(reply, target["jsonFile"])))
        if not data.get("compileGroups"):
            continue
        compile_flags = [flag for group in data["compileGroups"]
                         for fragment in group.get("compileCommandFragments", [])
                         for flag in fragment["fragment"].split()]
        # Definitions that a flag gives, as well as those CMake lists apart.
        definitions = [d["define"] for group in data["compileGroups"] for d in group.get("defines", [])]
        definitions += [flag[2:] for flag in compile_flags if flag.startswith("-D")]
        link_flags = [flag for fragment in data.get("link", {}).get("commandFragments", [])
                      if fragment["role"] == "flags" for flag in fragment["fragment"].split()]
        # Sources that CMake writes into the build tree (a precompiled
        # header's) belong to the target that they are made for.
        paths = [os.path.realpath(os.path.join(source_root, s["path"])) for s in data["sources"]]
        paths = [p for p in paths if not p.startswith(build_root + os.sep)]
        own = all(p.startswith(source_root + os.sep) for p in paths)
        targets[data["name"]] = (data["type"], compile_flags, definitions, link_flags, own)
    return targets


def linker_options(flags):
    """What the compiler driver passes on to the linker, as -Wl,A,B or as
    -Xlinker A, the way CMake writes LINKER: for GCC and for Clang."""
    options = []
    for i, flag in enumerate(flags):
        if flag.startswith("-Wl,"):
            options += flag.split(",")[1:]
        elif flag == "-Xlinker" and i + 1 < len(flags):
            options.append(flags[i + 1])
    return options


def check(build_type, options, targets, gtest_source):
    faults = []
    werror = "-DNUMECHO_WERROR=ON" in options
    sanitize = "-DNUMECHO_SANITIZE=ON" in options
    if "numecho" not in targets or "numecho_core" not in targets:
        faults.append(f"{build_type}: no numecho or numecho_core target in the file API's reply")
    if gtest_source and "gtest" not in targets:
        faults.append(f"{build_type}: GoogleTest's source was given, but no gtest target is in the file API's reply")
    for name, (kind, compile_flags, definitions, link_flags, own) in sorted(targets.items()):
        where = f"{build_type}{''.join(', ' + o[2:] for o in options)}, {name}"
        fortify = [f for f in compile_flags if f.startswith("-D_FORTIFY_SOURCE=")]
        if not own:
            foreign = [f for f in compile_flags if f in ("-Wpedantic", "-Werror", "-fstack-protector-strong")]
            faults += [f"{where}: has numecho's {flag}" for flag in foreign + fortify]
            faults += [f"{where}: has numecho's definition {d}" for d in definitions if d.startswith("NUMECHO_")]
            continue
        if sanitize != ("NUMECHO_CONTRACTS=1" in definitions):
            faults.append(f"{where}: NUMECHO_CONTRACTS is {'missing' if sanitize else 'set without the sanitizers'}")
        if sanitize:
            # cmake/hardening.cmake leaves the hardening out of the
            # sanitizers' builds.
            faults += [f"{where}: lacks {flag}" for flag in WARNINGS if flag not in compile_flags]
            continue
        wanted = WARNINGS + ["-fstack-protector-strong"] + (["-Werror"] if werror else [])
        faults += [f"{where}: lacks {flag}" for flag in wanted if flag not in compile_flags]
        if not werror and "-Werror" in compile_flags:
            faults.append(f"{where}: warnings are errors, and nothing asked for it")
        if (build_type in OPTIMIZED) != bool(fortify):
            faults.append(f"{where}: _FORTIFY_SOURCE is {'missing' if not fortify else 'set without the optimizer'}")
        if kind == "EXECUTABLE":
            faults += [f"{where}: not linked with {flag}" for flag in ("-pie", "-fstack-protector-strong")
                       if flag not in link_flags]
            linker = linker_options(link_flags)
            faults += [f"{where}: not linked with -z {keyword}" for keyword in ("relro", "now")
                       if not any(linker[i:i + 2] == ["-z", keyword] for i in range(len(linker)))]
    return faults


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source, work, generator, compiler, *extra = sys.argv[1:]
    gtest_source = any(arg.startswith("-DNUMECHO_GTEST_SOURCE=") and arg != "-DNUMECHO_GTEST_SOURCE=" for arg in extra)
    with concurrent.futures.ThreadPoolExecutor(len(BUILDS)) as pool:
        models = list(pool.map(lambda b: configure(source, work, generator, compiler, extra, *b), BUILDS))
    faults = []
    for (folder, _, options), targets in zip(BUILDS, models):
        faults += check(folder, options, targets, gtest_source)
        own = sorted(name for name, target in targets.items() if target[-1])
        others = sorted(name for name, target in targets.items() if not target[-1])
        print(f"{folder}: numecho's own {', '.join(own)}; built here from elsewhere: "
              f"{', '.join(others) or 'none'}")
    if faults:
        sys.exit("\n".join(faults))
    print("every build type: numecho's flags and definitions on its own targets alone, "
          "no warnings as errors unless asked for")


if __name__ == "__main__":
    main()
