#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root), or prints the one
# apt-get line to run. Sourced by run.sh and test.sh; safe to run on its own.
set -euo pipefail

SF_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsqlite3-dev nlohmann-json3-dev libvorbis-dev libpng-dev libmimalloc-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-sil-andika fonts-dejavu-core fonts-wqy-microhei
  python3
)

sf_missing_packages() {
  local missing=()
  for p in "${SF_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

sf_setup() {
  local missing
  missing=$(sf_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq $missing >/dev/null
  else
    echo "Missing Debian packages. Run as root:"
    echo "  apt-get update && apt-get install -y $missing"
    exit 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  sf_setup
fi
