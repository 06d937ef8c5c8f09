#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL 2): what a server must serve is written into
# build/web/site (index.html, brittle.js, brittle.wasm, brittle.data, the manifest, its icons, the service
# worker, and .br and .gz copies). Sets up what it needs the first time (scripts/setup.sh web): the Debian
# packages, the native build's content, the WebAssembly libraries from Debian's sources (scripts/web-libs.sh,
# kept under build/web-libs). Safe to run again: only what changed is rebuilt.
# Usage: scripts/web-build.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's tools find Debian's acorn there
jobs=${BRITTLE_JOBS:-$(nproc)}  # as the set-up builds; BRITTLE_JOBS=4 on a shared machine
# The packages, the native content, the WebAssembly libraries, then the web preset itself.
BRITTLE_JOBS=$jobs "$root/scripts/setup.sh" web
cd "$root"
echo "web-build: the site to publish is build/web/site ($(cat build/web/site/*.br build/web/site/*.png | wc -c | numfmt --to=iec) compressed)"
