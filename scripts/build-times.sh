#!/usr/bin/env bash
# Times a clean build of a preset and an incremental build after touching one file, with the compiler cache
# off and 4 jobs, and prints the machine's load beside each figure (a busy machine makes every figure larger).
#
#   bash scripts/build-times.sh [preset] [file to touch] [jobs]
#   bash scripts/build-times.sh test platform/core/include/platform/core/Object.h
#
# Defaults: preset test, file platform/core/include/platform/core/Object.h (the base of every object), 4 jobs.
# The preset's build folder is configured if it is not yet, then cleaned (`--target clean`) before the clean
# build, so keep nothing you need in it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-test}
touched=${2:-platform/core/include/platform/core/Object.h}
jobs=${3:-4}
cd "$root"
[[ -f "$touched" ]] || { echo "build-times: no file $touched" >&2; exit 1; }
export CCACHE_DISABLE=1

load() { cut -d' ' -f1-3 /proc/loadavg; }

# Runs the build and prints its wall time in seconds.
timed_build() {
    local start end
    start=$(date +%s.%N)
    cmake --build --preset "$preset" -j "$jobs" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }'
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target clean >/dev/null

echo "preset $preset, -j $jobs, CCACHE_DISABLE=1, $(nproc) cores"
before=$(load)
clean=$(timed_build)
steps=$(grep -c '^\[' "$log" || true)
compiled=$(grep -c 'Building C' "$log" || true)
echo "clean build:        ${clean} s  ($compiled files compiled in $steps steps; load before $before, after $(load))"

# Anything changed since the clean build started is built first, untimed, so the figure is the touch's alone.
cmake --build --preset "$preset" -j "$jobs" >/dev/null
touch "$touched"
before=$(load)
incremental=$(timed_build)
compiles=$(grep -c 'Building C' "$log" || true)
echo "touch $touched: ${incremental} s  ($compiles files compiled; load before $before, after $(load))"
