#!/usr/bin/env bash
# Fuzzes every reader of outside bytes for longer than CI does: each target for
# SF_FUZZ_SECONDS (default 300; the scene loader three times as long), one after the other.
# New inputs stay in build/fuzz/<target>_corpus for the next run; crashes land in build/fuzz.
# `scripts/fuzz.sh png ogg` runs only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
sf_setup

jobs=${SF_JOBS:-$(nproc)}
cmake --preset fuzz -DSF_FUZZ_SECONDS="${SF_FUZZ_SECONDS:-300}" >/dev/null
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene png wav ogg script date prefs)
for t in "${targets[@]}"; do
  cmake --build build/fuzz -j "$jobs" --target "fuzz_${t}_run"
done
