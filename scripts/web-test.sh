#!/usr/bin/env bash
# Builds the browser game (scripts/web-build.sh) and plays it in Debian's headless Chromium at phone shapes
# (tests/web/browser.test.mjs), driven by playwright-core from npm (scripts/web-driver.sh). Run by
# scripts/test.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/web-build.sh"
dir=$("$root/scripts/web-driver.sh")
BRITTLE_WEB_DIR=$root/build/web/site BRITTLE_WEB_TEST_DIR=$dir node --test "$root/tests/web/browser.test.mjs"
