#!/usr/bin/env bash
# Builds the release preset and runs every benchmark program (bench/*Bench.cpp). Pass a
# regular expression to run only the programs whose name matches it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
sf_setup

filter="${1:-.}"
cmake --preset release -DSF_WERROR=OFF -DSF_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
for program in build/release/bench/bench_*; do
  name=$(basename "$program")
  [[ "$name" =~ $filter ]] || continue
  echo "== $name"
  "$program" --benchmark_min_time=0.2
done
