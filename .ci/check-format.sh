#!/usr/bin/env bash
# Fails when a C or C++ file of the tree is not laid out as .clang-format
# says, and shows how it differs. CLANG_FORMAT names the clang-format to run
# (clang-format-19, say); without it, the suite's own clang-format is run,
# else the newest clang-format-N on the PATH. Any version from 14 up lays the
# tree out the same.
#
# In a git work tree it checks the tracked files; in an export without .git
# (a source archive) it checks the files it finds, leaving out build folders.
# A list it cannot make, or an empty one, fails the check.
#
# usage: [CLANG_FORMAT=clang-format-N] .ci/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/find-tool.sh

format=$(find_tool clang-format "${CLANG_FORMAT:-}")
[ -n "$format" ] || { echo "${CLANG_FORMAT:-clang-format} not found: apt-get install clang-format"; exit 1; }
version=$("$format" --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ -z "$version" ] || [ "$version" -lt 14 ]; then
  echo "$format is version ${version:-unknown}: the layout needs clang-format 14 or newer"
  exit 1
fi

list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$PWD" ]; then
  how="tracked"
  git ls-files -z -- '*.c' '*.cpp' '*.h' >"$list"
else
  how="found"
  find . \( -name .git -o -path './build*' -o -path ./fuzz-corpus \) -prune -o \
    -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 >"$list"
fi
mapfile -d '' -t sources <"$list"
if [ "${#sources[@]}" -eq 0 ]; then
  echo "no C or C++ file $how: nothing was checked"
  exit 1
fi

files=0
lines=0
for file in "${sources[@]}"; do
  file=${file#./}
  if ! difference=$("$format" --style=file "$file" | diff -u --label "$file" --label "$file, formatted" "$file" -); then
    printf '%s\n' "$difference"
    files=$((files + 1))
    lines=$((lines + $(tail -n +3 <<<"$difference" | grep -c '^-' || true)))
  fi
done

if [ "$files" -gt 0 ]; then
  echo "$lines lines in $files of ${#sources[@]} files differ from the layout of .clang-format (fix: $format -i FILE)"
  exit 1
fi
echo "all ${#sources[@]} C and C++ files ($how) are laid out as .clang-format says ($format, version $version)"
