#!/usr/bin/env bash
# Builds and runs every test: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer.
# `scripts/test.sh --fuzz` also runs every fuzz target briefly: SF_FUZZ_SECONDS each (10), the
# scene loader three times as long. scripts/fuzz.sh runs them for longer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
sf_setup

jobs=${SF_JOBS:-$(nproc)}  # SF_JOBS caps the build and test jobs on a shared machine

echo "== debug build (ASan + UBSan)"
cmake --preset debug >/dev/null
cmake --build build/debug -j "$jobs"
ctest --test-dir build/debug --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build (threaded tests)"
cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs"
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threads

if [ "${1:-}" = "--fuzz" ]; then
  echo "== fuzzing (every target, briefly)"
  cmake --preset fuzz -DSF_FUZZ_SECONDS="${SF_FUZZ_SECONDS:-10}" >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_all_run
fi
