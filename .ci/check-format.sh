#!/usr/bin/env bash
# Fails when a tracked C or C++ file is not laid out as .clang-format says,
# and shows how it differs. Debian's clang-format-14 is the reference: other
# versions lay out some constructs differently. CLANG_FORMAT names another.
#
# usage: .ci/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "$format not found: apt-get install clang-format-14"; exit 1; }

files=0
lines=0
while IFS= read -r -d '' file; do
  if ! difference=$("$format" --style=file "$file" | diff -u --label "$file" --label "$file, formatted" "$file" -); then
    printf '%s\n' "$difference"
    files=$((files + 1))
    lines=$((lines + $(tail -n +3 <<<"$difference" | grep -c '^-' || true)))
  fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h')

if [ "$files" -gt 0 ]; then
  echo "$lines lines in $files files differ from the layout of .clang-format (fix: $format -i FILE)"
  exit 1
fi
echo "every C and C++ file is laid out as .clang-format says"
