#!/usr/bin/env bash
# Long runs that must neither grow nor report: the level screen and the viewer (tapped every 30 frames) and
# the autoplay bot,
# headless, for FRAMES frames in the release build and SAN_FRAMES frames in the sanitizer build, sampling
# the resident memory every second. A run fails on a sanitizer report, a non-zero exit, or memory that grows
# by more than a quarter (and 16 MiB) from its first tenth to its end. The viewer prints how many pieces
# its taps broke.
# Usage: scripts/soak.sh [FRAMES] [SAN_FRAMES]      (defaults 1000000 and 100000)
set -euo pipefail
frames=${1:-1000000}
sanFrames=${2:-100000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
for preset in release test; do
  if [ -x "build/$preset/brittle" ]; then cmake --build --preset "$preset" -j "${BRITTLE_JOBS:-$(nproc)}" >/dev/null
  else "$root/scripts/setup.sh" "$preset" >/dev/null; fi
done
work=$(mktemp -d /tmp/brittle-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Taps over the middle of the headless 540x960 screen, every 30 frames.
taps() {
  local n=$1
  awk -v n="$n" 'BEGIN { for (f = 10; f < n; f += 30) printf "%d tap %d %d\n", f, 200 + (f * 7) % 140, 380 + (f * 13) % 240 }'
}

status=0
soak() {
  local build=$1 count=$2 name=$3
  shift 3
  local data="$work/$name-$build"
  mkdir -p "$data"
  # The bot taps through the scripted input itself; the other runs get the taps.
  local input=()
  if [ "$name" != autoplay ]; then
    taps "$count" >"$data/taps.txt"
    input=(--input "$data/taps.txt")
  fi
  local start=$SECONDS
  # AddressSanitizer keeps freed memory in quarantine (256 MiB by default), which would read as growth.
  ASAN_OPTIONS=quarantine_size_mb=8:detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  "$root/build/$build/brittle" --headless --seed 7 --frames "$count" --data-dir "$data" "${input[@]}" "$@" \
    >"$data/out.txt" 2>"$data/err.txt" &
  local pid=$! samples=()
  while kill -0 "$pid" 2>/dev/null; do
    local rss
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && samples+=("$rss")
    sleep 1
  done
  local code=0
  wait "$pid" || code=$?
  local n=${#samples[@]} first=0 early=0 peak=0 last=0
  if [ "$n" -gt 0 ]; then
    first=${samples[0]}
    early=${samples[$((n / 10))]}
    last=${samples[$((n - 1))]}
    for s in "${samples[@]}"; do [ "$s" -gt "$peak" ] && peak=$s; done
  fi
  local verdict=ok
  if [ "$code" -ne 0 ]; then verdict="exit $code"; fi
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$data/err.txt"; then verdict="sanitizer report"; fi
  if [ "$n" -ge 10 ] && [ "$last" -gt $((early + early / 4 + 16384)) ]; then verdict="memory grew"; fi
  printf 'soak: %-8s %-7s %8d frames %5ds  RSS KiB first %d, at 10%% %d, peak %d, last %d  %s\n' \
    "$name" "$build" "$count" $((SECONDS - start)) "$first" "$early" "$peak" "$last" "$verdict"
  [ -s "$data/out.txt" ] && echo "      $(wc -l <"$data/out.txt") line(s) out, the last: $(tail -1 "$data/out.txt")"
  if [ "$verdict" != ok ]; then
    grep -E 'AddressSanitizer|LeakSanitizer|runtime error:|error' "$data/err.txt" | head -5 || true
    status=1
  fi
}

for build in release test; do
  count=$frames
  [ "$build" = test ] && count=$sanFrames
  soak "$build" "$count" level
  soak "$build" "$count" viewer --view PiggyBank
  # The bot, once the game has one to offer.
  if "$root/build/$build/brittle" --headless --frames 1 --data-dir "$work/probe" --autoplay >/dev/null 2>&1; then
    soak "$build" "$count" autoplay --autoplay
  fi
done
exit $status
