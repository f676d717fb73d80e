#!/usr/bin/env bash
# Builds the fuzz target with clang++ and runs it for SECONDS (default 60) on
# all cores but one, from the seed corpus and what earlier runs kept in
# fuzz-corpus/. A disagreement or crash stops the run and leaves its input as
# a crash-* file in the working folder.
#
# usage: fuzz/run_fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))

# The fuzz preset: build-fuzz, clang++ with the fuzzer and the sanitizers.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
mkdir -p fuzz-corpus/work
PYTHONPATH=tests PYTHONDONTWRITEBYTECODE=1 python3 fuzz/make_seeds.py fuzz-corpus/seeds

UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build-fuzz/fuzz/fuzz_echo \
  -dict=fuzz/numbers.dict -max_len=4096 -max_total_time="$seconds" -print_final_stats=1 \
  -fork="$jobs" -ignore_crashes=0 \
  fuzz-corpus/work fuzz-corpus/seeds
