#!/usr/bin/env bash
# Builds the release preset and prints the performance table: every figure next to its
# baseline measured in the same run (tools/bench_table.py). With a regular expression, runs
# the benchmark programs (bench/*Bench.cpp) whose name matches it instead; `--all` runs
# every program and then prints the table.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
sf_setup

cmake --preset release -DSF_WERROR=OFF -DSF_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j"${SF_JOBS:-4}"
filter="${1:-}"
if [[ -n "$filter" ]]; then
  [[ "$filter" == "--all" ]] && filter="."
  for program in build/release/bench/bench_*; do
    name=$(basename "$program")
    [[ "$name" =~ $filter ]] || continue
    echo "== $name"
    "$program" --benchmark_min_time=0.2
  done
  [[ "${1}" == "--all" ]] || exit 0
fi
python3 tools/bench_table.py build/release
