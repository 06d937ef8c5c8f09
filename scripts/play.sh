#!/usr/bin/env bash
# Sets everything up (first time only) and starts the game in a window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" release
exec "$root/build/release/brittle" "$@"
