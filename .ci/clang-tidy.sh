#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over src/, main.cpp, the
# tests and tools/, on the compile database of a clang++ build that it
# configures itself, and fails on any warning. CLANG_TIDY names the
# clang-tidy to run (clang-tidy-19, say); a named one that is missing fails
# the run. Without it, the suite's own clang-tidy is run, else the newest
# clang-tidy-N on the PATH. .clang-tidy names each check, so 14 and the
# newer releases check the same things. The script installs nothing:
# .ci/install-deps.sh does.
#
# usage: [CLANG_TIDY=clang-tidy-N] .ci/clang-tidy.sh [BUILD_FOLDER]   (default build-tidy)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tidy}

source .ci/find-tool.sh

tidy=$(find_tool clang-tidy "${CLANG_TIDY:-}")
if [ -z "$tidy" ]; then
  echo "${CLANG_TIDY:-clang-tidy} is not installed (.ci/install-deps.sh presets installs the suite's clang-tidy)"
  exit 1
fi
version=$("$tidy" --version | sed -n 's/.*LLVM version \([0-9.]*\).*/\1/p' | head -1)
[ -n "$version" ] || { echo "$tidy --version does not say its version"; "$tidy" --version; exit 1; }
echo "clang-tidy: $tidy, LLVM $version"

# Without the precompiled header of the unit tests, which the database
# would name but which this script never builds.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
# The database lists the sources; headers are checked through them.
mapfile -t sources < <(python3 - "$build/compile_commands.json" <<'PY'
import json, os, sys
root = os.getcwd()
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path == "main.cpp" or path.startswith(("src/", "tests/", "tools/")):
        print(path)
PY
)
echo "clang-tidy: ${#sources[@]} files"
log="$build/clang-tidy.log"
# One process per file, eight at a time. A header's warning is reported once
# for each file that includes it, so the summary counts distinct ones; a file
# that clang-tidy cannot process fails the run too.
status=0
printf '%s\n' "${sources[@]}" | sort -u |
  xargs -P 8 -I{} "$tidy" -p "$build" --quiet {} >"$log" 2>&1 || status=$?
if grep -qE '(warning|error): ' "$log" || [ "$status" -ne 0 ]; then
  grep -E '(warning|error): ' "$log" | sort -u || cat "$log"
  echo "clang-tidy $version: $(grep -E '(warning|error): ' "$log" | sort -u | wc -l) distinct warnings or errors, exit status $status (full text in $log)"
  exit 1
fi
echo "clang-tidy $version: no warnings"
