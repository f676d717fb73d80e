#!/usr/bin/env bash
# The instruction budget: counts the user-space instructions that numecho
# takes per number, the whole process from its first instruction to its
# last, with callgrind, on make_corpus's fixed corpus of mixed numbers, and
# the same for the floor program, which writes the expected lines with one
# write() each. What numecho adds over the floor is what its own code costs:
# the C library's write() and start-up, which differ from one Debian release
# to the next, are in both and cancel. Fails when numecho adds more than
# instructions.budget, beside this script, allows. Unlike a time, the count
# does not move with the host's load, so a change that costs 5% shows as 5%.
#
# BUILD_DIR is a build configured with -DNUMECHO_BENCH=ON. Needs valgrind.
#
# usage: bench/instructions.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: bench/instructions.sh BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
budget_file=$(cd "$(dirname "$0")" && pwd)/instructions.budget
count=200000
budget=$(awk '$1 == "budget" { print $2 }' "$budget_file")
[ -n "$budget" ] || { echo "no budget line in $budget_file" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_corpus" "$count" "$work"
# A count of a run that echoes wrongly would mean nothing. Each run is
# bounded: a program that hangs fails the check instead of holding CI.
(cd "$work" && timeout 120 "$build/numecho" >out.txt) || { echo "numecho failed or did not end within 120 s" >&2; exit 1; }
cmp -s "$work/out.txt" "$work/expected.txt" || { echo "numecho's output differs from the expected lines" >&2; exit 1; }

# Instructions per number of one run of program under callgrind, to one
# decimal.
per_number() {
  local program=$1 log=$work/callgrind.log
  (cd "$work" && timeout 600 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" >/dev/null 2>"$log") || {
    cat "$log" >&2
    echo "$program failed under callgrind or did not end within 600 s" >&2
    exit 1
  }
  local total
  total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log")
  [ -n "$total" ] || { cat "$log" >&2; exit 1; }
  awk -v total="$total" -v count="$count" 'BEGIN { printf "%.1f", total / count }'
}

numecho=$(per_number "$build/numecho")
floor=$(per_number "$build/bench/floor")
added=$(awk -v n="$numecho" -v f="$floor" 'BEGIN { printf "%.1f", n - f }')
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "toolchain: $("$compiler" --version | head -1), $(getconf GNU_LIBC_VERSION 2>/dev/null || echo "C library unknown")"
echo "instructions per number, whole process, $count numbers: numecho $numecho, floor $floor, added $added, budget $budget"
if awk -v a="$added" -v b="$budget" 'BEGIN { exit !(a > b) }'; then
  echo "numecho adds $added instructions per number over the floor, above its budget of $budget ($budget_file)" >&2
  exit 1
fi
