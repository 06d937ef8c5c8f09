#!/usr/bin/env bash
# Brittle beside bare programs of ours, whole processes timed from outside, in the optimised build:
#   start-up   process start to the first presented frame: the game's own log line ("first frame presented
#              at T", wall-clock seconds) against the moment the script started the process; beside
#              bench/bare/BareWindow.cpp, which opens the same window (size, context attributes) and shows one
#              cleared frame. Offscreen, and in a window under Xvfb when Xvfb is installed.
#   peak RSS   the largest resident size of the process (/usr/bin/time), beside the same bare program.
#   frame      CPU (user + system, every thread: the software GL driver draws on several) and wall time of one
#              rendered frame of the viewer's largest object (PiggyBank: 21,000 triangles in 94 pieces; OBJECT
#              names another, Barrel has the most pieces), `--offscreen --view OBJECT`, with shadows off, hard and
#              soft: the difference between a run of 1 + F frames and a run of 1 frame, over F (so the start-up
#              is not counted); beside bench/bare/BareFrame.cpp, which draws the same triangles with one
#              directional light in one draw call (and one more for the double-sided ones): the floor.
# Every figure is the median of RUNS runs (the two programs alternate, after one warm-up run each, which
# also fills the game's shader cache); ratios are of the medians. Then the physics benchmarks of
# brittle_bench (the engine's frame beside bare Bullet, with each run's steps and asleep share).
#
# Usage: scripts/bench.sh [--no-build] [--no-physics]
#        environment: RUNS (default 7), FRAMES (default 300), OBJECT (default PiggyBank)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-7}
frames=${FRAMES:-300}
object=${OBJECT:-PiggyBank}
build=1
physics=1
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    --no-physics) physics=0 ;;
    *) echo "usage: scripts/bench.sh [--no-build] [--no-physics]" >&2; exit 2 ;;
  esac
done
if [ $build = 1 ]; then bash "$root/scripts/setup.sh" release >/dev/null; fi
bin=$root/build/release
for program in brittle bare_window bare_frame; do
  [ -x "$bin/$program" ] || { echo "bench: $bin/$program is missing; build the release preset" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is missing (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
printf '1 key S\n' >"$work/off.txt"
printf '1 key H\n' >"$work/hard.txt"
: >"$work/soft.txt"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "?" }'; }

# One timed run: $1 a name for the figures, then the command. Appends "start_ms rss_mb cpu_s wall_s" to
# $work/$1, the start-up taken from the first "first frame presented at" line the run wrote (stderr, or
# the game's log in its data folder).
timed() {
  local name=$1; shift
  local data=$work/data-$name
  mkdir -p "$data"
  rm -f "$data/brittle.log"
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M %U %S %e' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    echo "bench: $* failed:" >&2; tail -5 "$work/stderr" >&2; exit 1; }
  local shown
  shown=$(cat "$work/stderr" "$data/brittle.log" 2>/dev/null | grep -o 'first frame presented at [0-9.]*' | head -1 | awk '{ print $5 }') || true
  read -r rss user sys wall <"$work/time"
  awk -v s="$start" -v t="${shown:-0}" -v r="$rss" -v u="$user" -v y="$sys" -v w="$wall" \
    'BEGIN { printf "%.3f %.1f %.3f %.3f\n", (t > 0 ? (t - s) * 1000 : -1), r / 1024, u + y, w }' >>"$work/$name"
}

# Runs two commands (named $1 and $2, commands in the arrays A and B) in turn, one warm-up each.
paired() {
  local a=$1 b=$2
  "${A[@]}" >/dev/null 2>&1 || true
  "${B[@]}" >/dev/null 2>&1 || true
  : >"$work/$a"; : >"$work/$b"
  for ((i = 0; i < runs; i++)); do timed "$a" "${A[@]}"; timed "$b" "${B[@]}"; done
}
field() { awk -v f="$2" '{ print $f }' "$work/$1" | median; }

rows=()
row() { rows+=("| $1 | $2 | $3 | $4 | $5 |"); }

# Start-up, offscreen.
A=("$bin/brittle" --offscreen --frames 1 --data-dir "$work/data-game")
B=("$bin/bare_window" --offscreen)
paired game bare
g=$(field game 1); b=$(field bare 1)
row "process start to first presented frame, \`--offscreen --frames 1\`" "$(printf '%.0f ms' "$g")" \
  "bare SDL2 + GL 3.3 window program, clear + swap: $(printf '%.0f ms' "$b")" "$(ratio "$g" "$b")" "≤ 1.5x"
bare_rss=$(field bare 2)

# Start-up and memory in a window, under Xvfb when it is there.
if command -v Xvfb >/dev/null; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  export DISPLAY=$display
  A=("$bin/brittle" --frames 1 --data-dir "$work/data-game")
  B=("$bin/bare_window")
  paired game bare
  g=$(field game 1); b=$(field bare 1)
  row "the same in a window under Xvfb" "$(printf '%.0f ms' "$g")" "$(printf '%.0f ms' "$b")" "$(ratio "$g" "$b")" "≤ 1.5x"
  window_bare_rss=$(field bare 2)
  A=("$bin/brittle" --frames 300 --data-dir "$work/data-game")
  B=("$bin/bare_window")
  paired game bare
  g=$(field game 2)
  row "peak RSS, level screen, window, 300 frames" "$(printf '%.0f MB' "$g")" "$(printf '%.0f MB' "$window_bare_rss")" \
    "$(ratio "$g" "$window_bare_rss")" "≤ 1.5x"
  unset DISPLAY
else
  row "the same in a window under Xvfb" "no Xvfb here (Debian package xvfb)" "" "" "≤ 1.5x"
fi

A=("$bin/brittle" --offscreen --frames 300 --data-dir "$work/data-game")
B=("$bin/bare_window" --offscreen)
paired game bare
g=$(field game 2)
row "peak RSS, level screen, \`--offscreen\`, 300 frames" "$(printf '%.0f MB' "$g")" "$(printf '%.0f MB' "$bare_rss")" \
  "$(ratio "$g" "$bare_rss")" "≤ 1.5x"

# One rendered frame: (run of 1 + F frames - run of 1 frame) / F.
per_frame() {  # $1 long name, $2 short name, $3 field
  awk -v l="$(field "$1" "$3")" -v s="$(field "$2" "$3")" -v f="$frames" 'BEGIN { printf "%.3f", (l - s) / f * 1000 }'
}
A=("$bin/bare_frame" "$object" $((frames + 1)) --offscreen)
B=("$bin/bare_frame" "$object" 1 --offscreen)
paired floor_long floor_short
floor_cpu=$(per_frame floor_long floor_short 3)
floor_wall=$(per_frame floor_long floor_short 4)
# The viewer's memory, beside the bare window and beside the floor program drawing the same triangles.
A=("$bin/brittle" --offscreen --view "$object" --frames $((frames + 1)) --data-dir "$work/data-game")
paired game bare
g=$(field game 2)
floor_rss=$(field floor_long 2)
row "peak RSS, \`--view $object\` offscreen, $((frames + 1)) frames" "$(printf '%.0f MB' "$g")" \
  "$(printf 'bare window %.0f MB; floor program, same triangles: %.0f MB' "$bare_rss" "$floor_rss")" \
  "$(ratio "$g" "$bare_rss"); $(ratio "$g" "$floor_rss")" "≤ 1.5x"

for mode in off hard soft; do
  A=("$bin/brittle" --offscreen --view "$object" --frames $((frames + 1)) --input "$work/$mode.txt" --data-dir "$work/data-game")
  B=("$bin/brittle" --offscreen --view "$object" --frames 1 --input "$work/$mode.txt" --data-dir "$work/data-game")
  paired long short
  cpu=$(per_frame long short 3)
  wall=$(per_frame long short 4)
  goal="≤ 2x"; [ $mode = off ] || goal="≤ 3.5x (soft)"
  row "CPU per rendered frame, \`--offscreen --view $object\`, shadows $mode (software GL)" \
    "$(printf '%.1f ms CPU / %.1f ms wall' "$cpu" "$wall")" \
    "one light, one draw: $(printf '%.1f ms CPU / %.1f ms wall' "$floor_cpu" "$floor_wall")" \
    "$(ratio "$cpu" "$floor_cpu") CPU, $(ratio "$wall" "$floor_wall") wall" "$goal"
done

echo "Medians of $runs runs each, $(nproc) processors, $(date -u +%Y-%m-%d)."
echo
echo "| measure | Brittle | bare reference, same run | ratio | goal |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"

if [ $physics = 1 ]; then
  echo
  echo "Physics (brittle_bench: the engine beside bare Bullet; steps and asleep share of each run beside each ratio):"
  "$bin/brittle_bench" --benchmark_filter='ObjectExplodes|BareBullet|EngineFrame' --benchmark_counters_tabular=true 2>/dev/null
fi
