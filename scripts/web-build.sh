#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL 2) into build/web: index.html, brittle.js,
# brittle.wasm and brittle.data (the content). Sets up what it needs the first time: the Debian packages
# (scripts/setup.sh), the native build's content, the WebAssembly libraries from Debian's sources
# (scripts/web-libs.sh, kept under build/web-libs). Safe to run again: only what changed is rebuilt.
# Usage: scripts/web-build.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools find Debian's acorn there
jobs=${BRITTLE_JOBS:-$(nproc)}  # as the set-up builds; BRITTLE_JOBS=4 on a shared machine
"$root/scripts/setup.sh" release >/dev/null  # packages, and the content the native tools make
"$root/scripts/web-libs.sh"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "web-build: $(du -ch build/web/brittle.{js,wasm,data} | tail -1 | cut -f1) in build/web"
