#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten: the libraries the game needs come from
# Debian source packages and are built once into build/wasm-deps/prefix (a library already in
# the prefix is skipped), then the game is built with the `wasm` preset.
#   scripts/web.sh            build
#   scripts/web.sh deps       build only the libraries
#   scripts/web.sh serve      build, then serve build/wasm/web on http://127.0.0.1:8080
#   scripts/web.sh node ARGS  build, then run the headless program under node with ARGS
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${SF_JOBS:-4}

web_packages=(emscripten dpkg-dev tcl nodejs nlohmann-json3-dev python3 python3-fonttools
              fonts-dejavu-core fonts-wqy-microhei chromium)

setup_web() {
  local missing=()
  for p in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # The browser test's driver comes through npm; a node installed from elsewhere brings its own.
  command -v npm >/dev/null || missing+=(npm)
  local have_src=0
  grep -rqs '^Types: *deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ && have_src=1
  [ ${#missing[@]} -eq 0 ] && [ $have_src -eq 1 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Needs, as root: Debian source lines (deb-src) and: apt-get install -y ${missing[*]:-}"
    exit 1
  fi
  if [ $have_src -eq 0 ]; then
    cat >/etc/apt/sources.list.d/debian-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

deps=$root/build/wasm-deps
src=$deps/src
prefix=$deps/prefix
mkdir -p "$src" "$prefix/lib/pkgconfig" "$prefix/include"

# Debian's emcc wants the node flag for loading wasm outside a browser.
export NODE_PATH=/usr/share/nodejs
emulator="/usr/bin/node;--no-experimental-fetch"

# fetch <source package>: unpacks it under $src and prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "apt-get source $pkg failed" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# built <marker file in the prefix>: true when that library is already installed.
built() { [ -e "$prefix/$1" ]; }

# logged <library> <command...>: runs the command with its output in build/wasm-deps/logs;
# when it fails, shows the end of that output and stops.
logged() {
  local name=$1 log=$deps/logs/$1.log
  shift
  mkdir -p "$deps/logs"
  if ! "$@" >>"$log" 2>&1; then
    tail -n 25 "$log" >&2
    echo "web.sh: building $name failed (all of its output: $log)" >&2
    exit 1
  fi
}

cmake_lib() {
  local dir=$1 name
  shift
  name=$(basename "$dir")
  rm -rf "$dir/wasm-build" "$deps/logs/$name.log"
  logged "$name" emcmake cmake -S "$dir" -B "$dir/wasm-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DBUILD_SHARED_LIBS=OFF "$@"
  logged "$name" cmake --build "$dir/wasm-build" -j "$jobs"
  logged "$name" cmake --install "$dir/wasm-build"
}

# zlib's CMake wants a folder the Debian source drops: its own configure script instead.
zlib_build() (
  cd "$1" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install
)

# The amalgamation is generated with the host's tools, then compiled for the web.
sqlite_build() (
  cd "$1" && { [ -f sqlite3.c ] || { ./configure && make sqlite3.c; }; } &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/"
)

zlib_args=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

build_deps() {
  if ! built lib/libz.a; then
    echo "== zlib"
    local d
    d=$(fetch zlib)
    logged zlib zlib_build "$d"
  fi
  if ! built lib/libpng16.a; then
    echo "== libpng"
    cmake_lib "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
      -DPNG_EXECUTABLES=OFF "${zlib_args[@]}"
  fi
  if ! built lib/libogg.a; then
    echo "== libogg"
    cmake_lib "$(fetch libogg)" -DINSTALL_DOCS=OFF
  fi
  if ! built lib/libvorbisfile.a; then
    echo "== libvorbis"
    cmake_lib "$(fetch libvorbis)" -DOGG_INCLUDE_DIR="$prefix/include" \
      -DOGG_LIBRARY="$prefix/lib/libogg.a"
  fi
  if ! built lib/libfreetype.a; then
    echo "== freetype"
    cmake_lib "$(fetch freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
      -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "${zlib_args[@]}"
  fi
  if ! built lib/libSDL2.a; then
    echo "== SDL2"
    cmake_lib "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  fi
  if ! built lib/libSDL2_image.a; then
    echo "== SDL2_image"
    cmake_lib "$(fetch libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
      -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
      -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
      -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_TGA=OFF \
      -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
      -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
      -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
      -DPNG_PNG_INCLUDE_DIR="$prefix/include" "${zlib_args[@]}"
  fi
  if ! built lib/libSDL2_ttf.a; then
    echo "== SDL2_ttf"
    cmake_lib "$(fetch libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
      -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
      -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
      -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" "${zlib_args[@]}"
  fi
  if ! built lib/libsqlite3.a; then
    echo "== SQLite"
    local d
    d=$(fetch sqlite3)
    logged sqlite3 sqlite_build "$d"
  fi
  # SDL2_image and SDL2_ttf install no pkg-config file; the game finds SDL through pkg-config.
  local lib extra
  for lib in SDL2_image SDL2_ttf; do
    extra="-lpng16 -lz"
    [ $lib = SDL2_ttf ] && extra="-lfreetype -lz"
    cat >"$prefix/lib/pkgconfig/$lib.pc" <<EOF
prefix=$prefix
Name: $lib
Description: $lib for the web
Version: 2
Requires: sdl2
Libs: -L\${prefix}/lib -l$lib $extra
Cflags: -I\${prefix}/include/SDL2
EOF
  done
  # nlohmann-json is header-only: the host's copy serves, placed in the prefix so that the
  # host's include folder (with its native SDL headers) never enters the web build.
  if ! built share/cmake/nlohmann_json; then
    cp -r /usr/include/nlohmann "$prefix/include/"
    mkdir -p "$prefix/share/cmake"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  fi
}

build_game() {
  echo "== game"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake --preset wasm \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DSF_WASM_PREFIX="$prefix" >/dev/null
  cmake --build build/wasm -j "$jobs"
}

setup_web
build_deps
[ "${1:-}" = deps ] && exit 0
build_game

case "${1:-}" in
  serve)
    # The server says where it listens.
    exec python3 "$root/web/serve.py" --dir "$root/build/wasm/web" --port "${SF_WEB_PORT:-8080}"
    ;;
  node)
    shift
    exec node --no-experimental-fetch --stack-size=8000 build/wasm/cli/seekfind.js "$@"
    ;;
esac
