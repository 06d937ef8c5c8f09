#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang's libFuzzer with AddressSanitizer and UndefinedBehavior-
# Sanitizer) and runs each for SECONDS (default 30), four at a time, from its seed corpus in
# tests/fuzz/corpus/NAME. New inputs go to build/fuzz/corpus/NAME (kept between runs, never into the repo);
# a crash, a leak or a broken rule leaves its input in build/fuzz/findings/ and fails the script.
# Usage: scripts/fuzz.sh [SECONDS] [NAME...]     e.g. scripts/fuzz.sh 3600 JsonFuzz   for a long run
set -euo pipefail
seconds=${1:-30}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BRITTLE_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
mkdir -p build/fuzz/findings build/fuzz/logs
run() {
  local name=$1
  mkdir -p "build/fuzz/corpus/$name"
  # rss_limit: a reader that keeps memory proportional to hostile input beyond bounds is a finding too.
  if build/fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-" \
       "build/fuzz/corpus/$name" "tests/fuzz/corpus/$name" >"build/fuzz/logs/$name.log" 2>&1; then
    local execs
    execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/$name.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $name: ${execs:-?} runs in ${seconds}s, no finding"
  else
    echo "fuzz: $name: FINDING (build/fuzz/logs/$name.log):"
    grep -aE 'ERROR|SUMMARY|Test unit written' "build/fuzz/logs/$name.log" | head -5
    return 1
  fi
}
status=0
pids=()
names=()
for name in "${targets[@]}"; do
  run "$name" &
  pids+=($!)
  names+=("$name")
  if [ ${#pids[@]} -ge 4 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
