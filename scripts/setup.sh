#!/usr/bin/env bash
# Installs what Brittle needs from Debian 12, then configures and builds one preset.
# Usage: scripts/setup.sh PRESET   (release | test). Safe to run again: it only does what is missing.
set -euo pipefail
preset=${1:-release}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libfreetype-dev libfmt-dev libstb-dev fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri libegl1 librsvg2-bin
  dpkg-dev
  emscripten node-acorn tcl chromium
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
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding the Debian source lines for $codename (/etc/apt/sources.list.d/brittle-src.sources)"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename $codename-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
    "Types: deb-src" "URIs: http://deb.debian.org/debian-security" "Suites: $codename-security" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee /etc/apt/sources.list.d/brittle-src.sources >/dev/null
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
