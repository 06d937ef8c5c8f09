#!/usr/bin/env bash
# Sets everything up (first time only), builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite, then a short run (30 s) of every fuzz target (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" test
cd "$root"
ctest --preset test
"$root/scripts/fuzz.sh" 30
