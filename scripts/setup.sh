#!/usr/bin/env bash
# Installs what Brittle needs from Debian 12, then configures and builds one preset.
# Usage: scripts/setup.sh PRESET   (release | test | fuzz). Safe to run again: it only does what is missing.
set -euo pipefail
preset=${1:-release}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libfreetype-dev libharfbuzz-dev libfmt-dev libstb-dev fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri libegl1 librsvg2-bin
  time xvfb
  dpkg-dev
  emscripten node-acorn tcl chromium
  clang libclang-rt-dev
)
# The browser build's test drives Debian's chromium with npm's playwright-core: node and npm, from Debian unless
# the machine has them already.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

# The browser build compiles SDL2, Bullet, FreeType and SQLite from Debian's source packages (apt-get source):
# that needs the deb-src lines of the release the machine runs.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
refresh=false
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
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
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
