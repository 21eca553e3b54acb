#!/usr/bin/env bash
# Builds and runs the game: a window when a display can be opened, otherwise the headless
# automatic play-through. Extra arguments go to seekfind (see `seekfind --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
sf_setup

cmake --preset release -DSF_WERROR=OFF -DSF_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target seekfind
exec build/release/cli/seekfind --content "$PWD/content" "$@"
