#!/usr/bin/env bash
# Installs the browser driver of the browser test and measurements (playwright-core, pinned by
# tests/web/package-lock.json; it drives Debian's chromium and downloads no browser) into build/web-test,
# again only when the lock file changed. Prints that folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$root/build/web-test
if ! cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" || [ ! -d "$dir/node_modules/playwright-core" ]; then
  mkdir -p "$dir"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
fi
echo "$dir"
