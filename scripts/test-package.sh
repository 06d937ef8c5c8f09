#!/usr/bin/env bash
# Builds the Debian package from the release build, unpacks it into a scratch root (dpkg -x, nothing is
# installed on the machine) and plays 60 headless frames from there: the program must find its content
# where the package puts it. Usage: scripts/test-package.sh (run by scripts/test.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" release >/dev/null
cd "$root/build/release"
rm -f brittle_*.deb
cpack -G DEB >/dev/null
deb=$(ls brittle_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch"

fail() { echo "package test: $*" >&2; exit 1; }
for f in usr/games/brittle usr/share/games/brittle/resources usr/share/games/brittle/art/sprites.json \
         usr/share/games/brittle/fonts/NotoSans-Regular.ttf usr/share/games/brittle/sounds/win.wav \
         usr/share/applications/brittle.desktop usr/share/icons/hicolor/256x256/apps/brittle.png; do
  [ -e "$scratch/$f" ] || fail "$deb has no /$f"
done
[ ! -e "$scratch/usr/games/content" ] || fail "content is packed beside the program, not under share"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsdl2-mixer libbullet libfreetype6 libharfbuzz0b libunibreak libsqlite3 libepoxy; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done

out=$("$scratch/usr/games/brittle" --headless --frames 60 --data-dir "$scratch/data" 2>&1) ||
  fail "the installed program failed: $out"
[ -s "$scratch/data/store.sqlite" ] || fail "the installed program kept no store"
echo "package test: $deb ($(du -k "$deb" | cut -f1) KiB) unpacks and plays 60 headless frames"
