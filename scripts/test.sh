#!/usr/bin/env bash
# Sets everything up (first time only), builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite, then checks the Debian package. The browser build's test is its own command
# (scripts/web-test.sh): from a clean clone it costs some ten minutes more, most of them building the
# WebAssembly libraries once.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root"
ctest --preset test
# The Debian package, unpacked into a scratch root, plays from there.
"$root/scripts/test-package.sh"
