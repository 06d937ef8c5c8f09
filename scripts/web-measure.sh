#!/usr/bin/env bash
# Measures the browser build: compressed download size and navigation-to-first-frame time in headless
# Chromium at a phone shape, against their budgets (12 MB, 3 s); exits 1 when one is over. Not a test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/web-build.sh" >/dev/null
dir=$("$root/scripts/web-driver.sh")
BRITTLE_WEB_DIR=$root/build/web/site BRITTLE_WEB_TEST_DIR=$dir node "$root/bench/web/measure.mjs"
