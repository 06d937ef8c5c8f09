#!/usr/bin/env bash
# Installs what Brittle needs from Debian 12, then configures and builds one preset.
# Usage: scripts/setup.sh PRESET   (release | web | test | fuzz). Safe to run again: it only does what is
# missing. Each preset installs only what it needs: release the desktop game's, web the browser build's too
# (emscripten, the WebAssembly libraries), test everything the tests use (Chromium and the rest).
set -euo pipefail
preset=${1:-release}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What each preset needs, so that a player's first start (the release build) installs no browser and no
# WebAssembly toolchain.
# release: the compiler, CMake, the game's libraries, its fonts, the art's rasterizer, the benchmarks' library.
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libfreetype-dev libharfbuzz-dev libunibreak-dev libfmt-dev libstb-dev fonts-noto-core
  libbenchmark-dev libegl-mesa0 libgl1-mesa-dri libegl1 librsvg2-bin time dpkg-dev
)
# web: Debian's emscripten and what the WebAssembly libraries are built from (scripts/web-libs.sh checks
# them against the native -dev packages); the browser's content tools (Ogg Vorbis, font cutting, shaping).
web=(emscripten node-acorn tcl libogg-dev libvorbis-dev vorbis-tools python3-fonttools libharfbuzz-bin)
# test: the unit tests' libraries, a display for the window tests, the fuzzers' clang, Debian's checks of
# the package, sox for the audio recording (scripts/record-audio.sh), xdotool and sqlite3 for the
# tap-to-sound benchmark (scripts/bench.sh: clicks into the window, the music switched off in the store),
# clang-format for the formatting check, and the browser build's test (the web packages, Chromium, npm for
# playwright-core).
tests=(libgtest-dev libgmock-dev xvfb sox xdotool sqlite3 clang clang-format libclang-rt-dev lintian chromium "${web[@]}")
case "$preset" in
  release) ;;
  web) packages+=("${web[@]}") ;;
  test) packages+=("${tests[@]}") ;;
  fuzz) packages+=(libgtest-dev libgmock-dev clang libclang-rt-dev) ;;
  *) echo "setup: unknown preset $preset (release, web, test, fuzz)" >&2; exit 2 ;;
esac
# emscripten's tools and the browser test run on node (npm for the test's driver), from Debian unless the
# machine has them already.
if [ "$preset" = web ] || [ "$preset" = test ]; then
  command -v node >/dev/null || packages+=(nodejs)
  [ "$preset" != test ] || command -v npm >/dev/null || packages+=(npm)
fi

# The browser build compiles its libraries from Debian's source packages (apt-get source): that needs the
# deb-src lines of the release the machine runs.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
refresh=false
if [ "$preset" != release ] && [ "$preset" != fuzz ] && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  # The source lines mirror the machine's own package lines: the same archives, suites and keys.
  echo "Adding Debian source lines beside the machine's package lines (/etc/apt/sources.list.d/brittle-src.*)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -qE '^Types:.*\bdeb\b' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f"
    echo
  done | $sudo tee /etc/apt/sources.list.d/brittle-src.sources >/dev/null
  [ -s /etc/apt/sources.list.d/brittle-src.sources ] || $sudo rm -f /etc/apt/sources.list.d/brittle-src.sources
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    grep -E '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/brittle-src.list >/dev/null
  fi
  refresh=true
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || $refresh; then
  $sudo apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$root"
jobs=${BRITTLE_JOBS:-$(nproc)}  # BRITTLE_JOBS=4 on a shared machine
if [ "$preset" = web ]; then
  # The browser build packs the native build's content and links the WebAssembly libraries.
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs"
  BRITTLE_JOBS=$jobs "$root/scripts/web-libs.sh"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
