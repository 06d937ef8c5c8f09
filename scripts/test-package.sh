#!/usr/bin/env bash
# Builds the Debian package from the release build, unpacks it into a scratch root (dpkg -x, nothing is
# installed on the machine) and plays 60 headless frames from there: the program must find its content
# where the package puts it. Debian's lintian checks it first: no error and no warning (pedantic, with its
# informational tags shown). Usage: scripts/test-package.sh (run by scripts/test.sh).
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
# The package's fonts link to fonts-noto-core's (a dependency): the scratch root has this machine's.
ln -s /usr/share/fonts "$scratch/usr/share/fonts"

fail() { echo "package test: $*" >&2; exit 1; }
for f in usr/games/brittle usr/share/games/brittle/resources usr/share/games/brittle/art/sprites.json \
         usr/share/games/brittle/fonts/NotoSans-Regular.ttf usr/share/games/brittle/sounds/win.wav \
         usr/share/applications/brittle.desktop usr/share/icons/hicolor/256x256/apps/brittle.png; do
  [ -e "$scratch/$f" ] || fail "$deb has no /$f"
done
[ ! -e "$scratch/usr/games/content" ] || fail "content is packed beside the program, not under share"
for f in usr/share/doc/brittle/copyright usr/share/doc/brittle/changelog.gz usr/share/man/man6/brittle.6.gz; do
  [ -e "$scratch/$f" ] || fail "$deb has no /$f"
done
# The fonts are fonts-noto-core's, linked, never copies.
[ -L "$scratch/usr/share/games/brittle/fonts/NotoSans-Regular.ttf" ] || fail "the fonts are copies, not links"
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh test installs it)"
checks=$(lintian -I --pedantic "$deb" 2>/dev/null) || true
if grep -qE '^[EW]: ' <<<"$checks"; then
  fail "lintian finds errors or warnings in $deb:
$(grep -E '^[EW]: ' <<<"$checks")"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsdl2-mixer libbullet libfreetype6 libsqlite3 libepoxy fonts-noto-core; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done

out=$("$scratch/usr/games/brittle" --headless --frames 60 --data-dir "$scratch/data" 2>&1) ||
  fail "the installed program failed: $out"
[ -s "$scratch/data/store.sqlite" ] || fail "the installed program kept no store"
echo "package test: $deb ($(du -k "$deb" | cut -f1) KiB) passes lintian ($(grep -c '^[IPX]: ' <<<"$checks" || true) informational tags), unpacks and plays 60 headless frames"
