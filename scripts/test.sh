#!/usr/bin/env bash
# Builds and runs every test: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer, then the release
# program (as scripts/run.sh builds it: optimised, with its own allocator) through the headless
# automatic play-through, which must end as the end-to-end test says it does.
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

echo "== release program: the headless automatic play-through"
cmake --preset release -DSF_WERROR=OFF -DSF_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs" --target seekfind
pinned=$(sed -n 's/.*kPlayThroughStateHash = 0x\([0-9a-f]*\).*/\1/p' tests/e2e/AutoplayTest.cpp)
prefs=$(mktemp -d)
played=$(build/release/cli/seekfind --headless --autoplay --content content --language en \
           --prefs "$prefs/prefs" | tail -2)
rm -rf "$prefs"
echo "$played"
if ! grep -q "^state hash: ${pinned:-unknown}$" <<<"$played" ||
   ! grep -q "^autoplay: done, 8 of 8 levels complete" <<<"$played"; then
  echo "the release program's play-through did not end in state hash ${pinned:-(none pinned)}" >&2
  exit 1
fi

if [ "${1:-}" = "--fuzz" ]; then
  echo "== fuzzing (every target, briefly)"
  cmake --preset fuzz -DSF_FUZZ_SECONDS="${SF_FUZZ_SECONDS:-10}" >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_all_run
fi
