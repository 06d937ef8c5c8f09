#!/bin/bash
# Makes docs/level.png, the README's picture of a level, with the game itself: the release build draws a
# won first level offscreen (the bot plays it) at a small phone size. Run again after the look changes.
#   bash scripts/screenshot.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if [ ! -x build/release/brittle ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 4 >/dev/null
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Frame 210: the gold coin has risen out of the piggy bank and faces the camera; the win panel shows its reward.
build/release/brittle --offscreen --data-dir "$data" --screen 540x960 --autoplay --levels 2 \
    --screenshot docs/level.png --screenshot-frame 210 --frames 210 >/dev/null 2>&1
echo "docs/level.png: $(stat -c %s docs/level.png) bytes"
