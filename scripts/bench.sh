#!/usr/bin/env bash
# Brittle beside bare programs of ours, whole processes timed from outside, in the optimised build:
#   start-up   process start to the first presented frame: the game's own log line ("first frame presented
#              at T", wall-clock seconds) against the moment the script started the process; beside
#              bench/bare/BareWindow.cpp, which opens the same window (size, context attributes) and shows one
#              cleared frame. Offscreen, and in a window under Xvfb when Xvfb is installed.
#   first start  the same with nothing cached: a new data folder (no program cache of the game's) and Mesa's
#              shader cache off (MESA_SHADER_CACHE_DISABLE), for both programs.
#              Beside each start-up figure also the bare program with --draw: the same frame with a textured
#              quad blended over it, the floor of a first frame that draws a picture (a shader compiled and,
#              with nothing cached, the driver's code for drawing with it made).
#   peak RSS   the largest resident size of the process (/usr/bin/time, which reads it from wait4), beside the
#              same bare program: the level screen for 300 frames (window and offscreen), the bot's autoplay
#              through levels 1-10 offscreen as a new player (LONG_RUNS runs), the viewer.
#   frame times  the bot through 11 levels (10 level changes) in a window under Xvfb, paced at 60 Hz, with
#              --frame-times: the worst and the 99th percentile of the frames shown after the scene-change
#              overlay lifted, and the worst in the first second after each lift.
#   tap to sound  in a window under Xvfb (with xdotool and sqlite3 there): clicks into the window (one xdotool
#              process fed a line per click, the moment taken as the line is written) and the moment the
#              first non-silent sample of the answer reaches the audio device (SDL's disk audio driver
#              writing into a pipe that bench/bare/SoundOnsets.cpp reads, the sample's place in the write
#              added); the game taps beside the object (the miss sound, with the music switched off in its
#              store) and bench/bare/BareSound.cpp plays the same WAV on a click, with the game's device
#              settings. The game's first tap (which loads the clip in the game before) apart from the rest.
#   frame      CPU (user + system, every thread: the software GL driver draws on several) and wall time of one
#              rendered frame of the viewer's largest object (PiggyBank: 21,000 triangles in 94 pieces; OBJECT
#              names another, Barrel has the most pieces), `--offscreen --view OBJECT`, with shadows off, hard and
#              soft: the difference between a run of 1 + F frames and a run of 1 frame, over F (so the start-up
#              is not counted); beside bench/bare/BareFrame.cpp, which draws the same triangles with one
#              directional light in one draw call (and one more for the double-sided ones): the floor.
# Every figure is the median of RUNS runs (the two programs alternate, after one warm-up run each, which
# also fills the game's shader cache); ratios are of the medians. Then the physics benchmarks of
# brittle_bench (the engine's frame beside bare Bullet on one clock, with each run's steps and asleep share;
# the pieces settling after an explosion on every object), and the browser build's WebAssembly heap after
# 10 autoplayed levels when the browser build is there (build/web; scripts/web-build.sh). The machine's
# load (1-minute load average over the processors) is printed before and after.
#
# Usage: scripts/bench.sh [--no-build] [--no-physics] [--no-web]
#        environment: RUNS (default 7), LONG_RUNS (default 3), FRAMES (default 300), OBJECT (default PiggyBank),
#        BENCH_DISPLAY (the X display to start Xvfb on; default a random one of :90-:189)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-7}
long_runs=${LONG_RUNS:-3}
frames=${FRAMES:-300}
object=${OBJECT:-PiggyBank}
build=1
physics=1
web=1
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    --no-physics) physics=0 ;;
    --no-web) web=0 ;;
    *) echo "usage: scripts/bench.sh [--no-build] [--no-physics] [--no-web]" >&2; exit 2 ;;
  esac
done
load() { awk -v n="$(nproc)" '{ printf "load average %s %s %s on %d processors", $1, $2, $3, n }' /proc/loadavg; }
load_before=$(load)
if [ $build = 1 ]; then bash "$root/scripts/setup.sh" release >/dev/null; fi
bin=$root/build/release
for program in brittle bare_window bare_frame bare_sound sound_onsets; do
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
  if [ "${FRESH:-0}" = 1 ]; then rm -rf "$data"; fi  # a first start: nothing kept from the last run
  mkdir -p "$data"
  # A new player (the store and the play-event queue gone, the program cache kept): every run of the bot
  # plays the same levels from the first.
  if [ "${NEW_PLAYER:-0}" = 1 ]; then rm -f "$data"/store.sqlite* "$data/analytics-queue.jsonl"; fi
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
  for ((i = 0; i < ${PAIR_RUNS:-$runs}; i++)); do timed "$a" "${A[@]}"; timed "$b" "${B[@]}"; done
}
field() { awk -v f="$2" '{ print $f }' "$work/$1" | median; }

# One run of the tap-to-sound measure: $1 a name, $2 the seconds to wait once the window is there before the
# first click, then the command (a program that opens a window and answers a click at 60,600 with
# a sound). Appends "N LATENCY_MS" for each of TAPS clicks (default 10) that was answered to $work/$1: the time
# from the click to the first sound that starts after it (and before the next click); N is 1 for the first
# answered click of the run, 2 for the rest.
tap_to_sound() {
  local name=$1 settle=$2; shift 2
  local dir=$work/$name-run
  rm -rf "$dir"; mkdir -p "$dir"
  mkfifo "$dir/out.pcm" "$dir/clicks"
  "$bin/sound_onsets" "$dir/out.pcm" >"$dir/onsets.txt" &
  local onsets=$!
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/out.pcm" "$@" >/dev/null 2>"$dir/stderr" &
  local program=$!
  local window="" tries=0
  while [ -z "$window" ] && ((tries++ < 100)); do
    sleep 0.1
    window=$(xdotool search --pid "$program" 2>/dev/null | head -1) || true
  done
  [ -n "$window" ] || { echo "bench: $name opened no window:" >&2; tail -5 "$dir/stderr" >&2; exit 1; }
  sleep "$settle"
  xdotool - <"$dir/clicks" &
  local clicker=$!
  exec 7>"$dir/clicks"
  echo "mousemove --window $window 60 600" >&7
  sleep 0.3
  : >"$dir/clicked.txt"
  for ((k = 0; k < ${TAPS:-10}; k++)); do
    echo "$EPOCHREALTIME" >>"$dir/clicked.txt"
    echo "click 1" >&7
    sleep 0.6
  done
  exec 7>&-
  wait "$clicker" || true
  kill -TERM "$program" 2>/dev/null || true
  wait "$program" || true
  wait "$onsets" || true
  awk 'NR == FNR { c[++n] = $1; next } { o[++m] = $2 }
    END { j = 1
      for (i = 1; i <= n; i++) {
        while (j <= m && o[j] < c[i]) j++
        if (j <= m && (i == n || o[j] < c[i + 1])) printf "%d %.3f\n", answered++ ? 2 : 1, (o[j] - c[i]) * 1000
      } }' "$dir/clicked.txt" "$dir/onsets.txt" >>"$work/$name"
}

rows=()
row() { rows+=("| $1 | $2 | $3 | $4 | $5 |"); }

# The floor of a first frame that draws a picture: the bare program (its command in the arguments) with
# --draw, a textured quad blended over the cleared frame, beside itself without. Prints the median start-up.
drawing_floor() {
  A=("$@" --draw)
  B=("$@")
  paired drawing clearing
  field drawing 1
}

# Start-up, offscreen.
A=("$bin/brittle" --offscreen --frames 1 --data-dir "$work/data-game")
B=("$bin/bare_window" --offscreen)
paired game bare
g=$(field game 1); b=$(field bare 1)
bare_rss=$(field bare 2)
f=$(drawing_floor "$bin/bare_window" --offscreen)
row "process start to first presented frame, \`--offscreen --frames 1\`" "$(printf '%.0f ms' "$g")" \
  "bare SDL2 + GL 3.3 window program, clear + swap: $(printf '%.0f ms' "$b"); the same drawing one textured quad: $(printf '%.0f ms' "$f")" \
  "$(ratio "$g" "$b"); $(ratio "$g" "$f")" "≤ 1.5x"

# First start, offscreen: nothing cached.
A=(env MESA_SHADER_CACHE_DISABLE=true "$bin/brittle" --offscreen --frames 1 --data-dir "$work/data-cold")
B=(env MESA_SHADER_CACHE_DISABLE=true "$bin/bare_window" --offscreen)
FRESH=1 paired cold bare
g=$(field cold 1); b=$(field bare 1)
f=$(drawing_floor env MESA_SHADER_CACHE_DISABLE=true "$bin/bare_window" --offscreen)
row "first start (no caches) to first presented frame, \`--offscreen --frames 1\`" "$(printf '%.0f ms' "$g")" \
  "$(printf '%.0f ms; drawing one textured quad: %.0f ms' "$b" "$f")" "$(ratio "$g" "$b"); $(ratio "$g" "$f")" "≤ 2x"

# Start-up and memory in a window, under Xvfb when it is there.
if command -v Xvfb >/dev/null; then
  display=${BENCH_DISPLAY:-:$((90 + RANDOM % 100))}  # a display number of its own: BENCH_DISPLAY=:N
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  export DISPLAY=$display
  A=("$bin/brittle" --frames 1 --data-dir "$work/data-game")
  B=("$bin/bare_window")
  paired game bare
  g=$(field game 1); b=$(field bare 1)
  window_bare_rss=$(field bare 2)
  f=$(drawing_floor "$bin/bare_window")
  row "the same in a window under Xvfb" "$(printf '%.0f ms' "$g")" "$(printf '%.0f ms; drawing one textured quad: %.0f ms' "$b" "$f")" \
    "$(ratio "$g" "$b"); $(ratio "$g" "$f")" "≤ 1.5x"
  A=(env MESA_SHADER_CACHE_DISABLE=true "$bin/brittle" --frames 1 --data-dir "$work/data-cold")
  B=(env MESA_SHADER_CACHE_DISABLE=true "$bin/bare_window")
  FRESH=1 paired cold bare
  g=$(field cold 1); b=$(field bare 1)
  f=$(drawing_floor env MESA_SHADER_CACHE_DISABLE=true "$bin/bare_window")
  row "first start (no caches) in a window under Xvfb" "$(printf '%.0f ms' "$g")" \
    "$(printf '%.0f ms; drawing one textured quad: %.0f ms' "$b" "$f")" "$(ratio "$g" "$b"); $(ratio "$g" "$f")" "≤ 2x"
  A=("$bin/brittle" --frames 300 --data-dir "$work/data-game")
  B=("$bin/bare_window")
  paired game bare
  g=$(field game 2)
  row "peak RSS, level screen, window, 300 frames" "$(printf '%.0f MB' "$g")" "$(printf '%.0f MB' "$window_bare_rss")" \
    "$(ratio "$g" "$window_bare_rss")" "≤ 1.5x"

  # Frame times over 10 level changes, in the window at 60 Hz.
  "$bin/brittle" --autoplay --levels 11 --data-dir "$work/data-game" --frame-times "$work/frames.txt" \
    >/dev/null 2>"$work/stderr" || { echo "bench: the autoplay in a window failed:" >&2; tail -5 "$work/stderr" >&2; exit 1; }
  # Shown frames (the overlay lifted): their lengths, and the longest in the first second after each lift.
  awk '$4 == 0 { print $2 }' "$work/frames.txt" | sort -g >"$work/shown.txt"
  shown=$(wc -l <"$work/shown.txt")
  worst=$(tail -1 "$work/shown.txt")
  p99=$(awk -v n="$shown" 'NR == (int(n * 0.99) > 0 ? int(n * 0.99) : 1)' "$work/shown.txt")
  read -r lifts after_lift < <(awk '
    { if (prev == 1 && $4 == 0) { lifts++; lift_t = t } prev = $4 }
    $4 == 0 && lifts && t - lift_t <= 1000 && $2 > after { after = $2 }
    { t += $2 }
    END { printf "%d %.1f\n", lifts, after }' "$work/frames.txt")
  row "frame length after the fade lifts, window at 60 Hz, the bot through 11 levels ($lifts lifts, $shown frames shown)" \
    "$(printf 'worst %.1f ms, 99th percentile %.1f ms; worst within 1 s of a lift %.1f ms' "$worst" "$p99" "$after_lift")" \
    "16.7 ms a frame at 60 Hz" "" "worst ≤ 20 ms"

  # Tap to sound, the game and the bare program in turn.
  if command -v xdotool >/dev/null && command -v sqlite3 >/dev/null; then
    : >"$work/tap-game"; : >"$work/tap-bare"
    for ((i = 0; i < runs; i++)); do
      rm -rf "$work/tap-data"; mkdir -p "$work/tap-data"
      "$bin/brittle" --headless --frames 1 --consent no --data-dir "$work/tap-data" >/dev/null 2>&1
      sqlite3 "$work/tap-data/store.sqlite" "INSERT OR REPLACE INTO kv(key, value) VALUES('SoundManager.Info', \
        '{\"se\":1,\"sv\":0.75,\"me\":0,\"mv\":0.75}')"  # the music off: only the tap's answer sounds
      tap_to_sound tap-game 3 "$bin/brittle" --consent no --data-dir "$work/tap-data"
      tap_to_sound tap-bare 1 "$bin/bare_sound" "$bin/content/sounds/miss.wav"
    done
    g=$(awk '$1 > 1 { print $2 }' "$work/tap-game" | median); b=$(awk '$1 > 1 { print $2 }' "$work/tap-bare" | median)
    first=$(awk '$1 == 1 { print $2 }' "$work/tap-game" | median)
    row "tap to sound in a window under Xvfb (a tap beside the object: the miss sound; medians of $(awk '$1 > 1' "$work/tap-game" | wc -l) taps)" \
      "$(printf '%.1f ms (the first tap of a run %.1f ms)' "$g" "$first")" \
      "$(printf 'bare SDL_mixer program, a click plays the WAV: %.1f ms' "$b")" \
      "$(awk -v g="$g" -v b="$b" 'BEGIN { printf "%+.1f ms", g - b }')" "≤ +16.7 ms (one frame at 60 Hz)"
  else
    row "tap to sound in a window under Xvfb" "needs xdotool and sqlite3 (Debian packages)" "" "" "≤ +16.7 ms"
  fi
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
A=("$bin/brittle" --offscreen --autoplay --levels 10 --data-dir "$work/data-game")
NEW_PLAYER=1 PAIR_RUNS=$long_runs paired game bare
g=$(field game 2)
row "peak RSS, \`--offscreen --autoplay --levels 10\` (median of $long_runs)" "$(printf '%.0f MB' "$g")" \
  "$(printf '%.0f MB' "$bare_rss")" "$(ratio "$g" "$bare_rss")" "≤ 1.6x"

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

echo "Medians of $runs runs each, $(nproc) processors, $(date -u +%Y-%m-%d); $load_before at the start, $(load) at the end."
echo
echo "| measure | Brittle | bare reference, same run | ratio | goal |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"

if [ $physics = 1 ]; then
  echo
  echo "Physics (brittle_bench: the engine beside bare Bullet; steps and asleep share of each run beside each ratio):"
  "$bin/brittle_bench" --benchmark_filter='ObjectExplodes|BareBullet|EngineFrame|LevelExplodes' --benchmark_counters_tabular=true 2>/dev/null
  echo
  echo "Pieces settling after an explosion (brittle_bench ObjectSettles: 8 seeds each; goal at least 0.9 asleep 5 s after the blow on every object):"
  "$bin/brittle_bench" --benchmark_filter='ObjectSettles' --benchmark_format=csv 2>/dev/null >"$work/settle.csv"
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) c[$i] = i; next }
    { split($1, id, "/"); gsub(/"/, "", id[2]); a = $c["\"asleep_5s\""]; s = $c["\"s_to_90\""]
      e = $c["\"frame_ms_0_5\""]; l = $c["\"frame_ms_5_10\""]; h = $c["\"rest_height_mm\""]
      printf "  %-17s asleep after 5 s %.2f (goal ≥ 0.9); 90%% asleep after %.2f s; frame %.3f ms while they settle, %.3f ms after 5 s; median rest height %.0f mm\n", id[2], a, s, e, l, h
      if (a < min || NR == 2) min = a }
    END { printf "  smallest share asleep after 5 s: %.2f (goal ≥ 0.9)\n", min }' "$work/settle.csv"
fi

if [ $web = 1 ]; then
  echo
  if [ -f "$root/build/web/site/brittle.wasm" ] && command -v chromium >/dev/null; then
    dir=$("$root/scripts/web-driver.sh")
    BRITTLE_WEB_DIR=$root/build/web/site BRITTLE_WEB_TEST_DIR=$dir node "$root/bench/web/heap.mjs" ||
      echo "bench: the browser's heap could not be measured"
  else
    echo "Browser: no build in build/web/site (scripts/web-build.sh), so no figure for the WebAssembly heap (goal ≤ 64 MB)"
  fi
fi
