#!/usr/bin/env bash
# Tests of the web build (made by scripts/web.sh): the automatic play-through under node must
# end in the state the native end-to-end test pins, and the page must play level 1 by taps in
# headless Chromium, with sound, and keep its progress over a reload.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
export NODE_PATH=/usr/share/nodejs

echo "== play-through under node"
pinned=$(sed -n 's/.*kPlayThroughStateHash = 0x\([0-9a-f]*\);.*/\1/p' tests/e2e/AutoplayTest.cpp)
[ -n "$pinned" ] || { echo "no pinned state hash in tests/e2e/AutoplayTest.cpp"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
node --no-experimental-fetch build/wasm/cli/seekfind.js --headless --autoplay --language en \
  --content "$root/content" >"$out" 2>&1 || { tail -20 "$out"; echo "FAIL: node run failed"; exit 1; }
grep -q "autoplay: done, 8 of 8 levels complete" "$out" || { tail -20 "$out"; echo "FAIL: not played through"; exit 1; }
got=$(sed -n 's/^state hash: //p' "$out")
if [ "$got" != "$pinned" ]; then
  echo "FAIL: state hash $got under node, $pinned pinned"
  exit 1
fi
echo "ok: state hash $got"

echo "== the page in headless Chromium"
command -v chromium >/dev/null || { echo "FAIL: chromium is not installed (scripts/web.sh installs it)"; exit 1; }
driver=$root/build/web-driver
if [ ! -d "$driver/node_modules/puppeteer-core" ] ||
   ! cmp -s tests/web/package.json "$driver/package.json"; then
  mkdir -p "$driver"
  cp tests/web/package.json "$driver/"
  (cd "$driver" && npm install --no-audit --no-fund --ignore-scripts >/dev/null)
fi
NODE_PATH=$driver/node_modules node tests/web/browser_test.cjs "$root/build/wasm/web" \
  "$root/build/wasm/cli/seekfind.js" "$root/content"
