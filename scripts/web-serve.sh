#!/usr/bin/env bash
# Builds the browser game (scripts/web-build.sh) and serves it at http://127.0.0.1:PORT/ (default 8080) until
# stopped with Ctrl-C. Only this machine can reach it; a phone on the same network needs a port forward.
# Usage: scripts/web-serve.sh [PORT]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=${1:-8080}
"$root/scripts/web-build.sh"
echo "Brittle: open http://127.0.0.1:$port/ (Ctrl-C stops)"
exec node "$root/web/serve.mjs" "$root/build/web/site" "$port"
