#!/usr/bin/env bash
# Sets everything up (first time only), builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite, a short run (30 s) of every fuzz target (scripts/fuzz.sh), then checks the
# Debian package and plays the browser build in headless Chromium.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root"
ctest --preset test
"$root/scripts/fuzz.sh" 30
# The Debian package, unpacked into a scratch root, plays from there.
"$root/scripts/test-package.sh"
# The browser build, played by touch in Debian's headless Chromium at phone shapes.
"$root/scripts/web-test.sh"
