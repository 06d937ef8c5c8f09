#!/usr/bin/env bash
# Builds the browser game (scripts/web-build.sh), installs the test's browser driver (playwright-core, pinned
# by tests/web/package-lock.json; it drives Debian's chromium and downloads no browser) under build/web-test,
# and plays the page in headless Chromium at phone shapes (tests/web/browser.test.mjs). Run by scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/web-build.sh"
dir=$root/build/web-test
mkdir -p "$dir"
if ! cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/playwright-core" ]; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
BRITTLE_WEB_DIR=$root/build/web BRITTLE_WEB_TEST_DIR=$dir node --test "$root/tests/web/browser.test.mjs"
