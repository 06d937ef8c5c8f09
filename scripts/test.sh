#!/usr/bin/env bash
# Sets everything up (first time only), builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# checks the sources' formatting (scripts/check-format.sh: a difference fails the run before any test),
# runs the whole test suite and a short run (30 s) of every fuzz target (scripts/fuzz.sh), then checks the
# Debian package and plays the browser build in headless Chromium (scripts/web-test.sh; from a clean clone
# its first run builds the WebAssembly libraries once, some minutes more).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root"
"$root/scripts/check-format.sh"
ctest --preset test -j 6  # the six groups (unit, gl, play, golden, person, reloads) side by side, and the layering check
"$root/scripts/fuzz.sh" 30
# The Debian package, unpacked into a scratch root, plays from there.
"$root/scripts/test-package.sh"
# The browser build, played by touch in Debian's headless Chromium at phone shapes.
"$root/scripts/web-test.sh"
