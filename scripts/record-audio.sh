#!/bin/bash
# Records what a player hears: the release build plays the first two levels in a real window (the autoplay
# bot taps the piggy bank, wins, presses Next, plays the second level) with SDL's disk audio driver, which
# writes the mixed output to a file instead of a sound card. The raw output becomes a WAV (sox), and sox
# measures, from the moments the game logs for every clip it starts, that the music plays under the game:
#   - the music's gain in the recording: the part of the recording that is the music track, found by
#     subtracting the track itself (placed where the log says it started) and comparing the levels
#     (g = (R^2 + M^2 - D^2) / 2M^2 for the RMS levels of the recording R, the track M and their difference
#     D); the game plays music at 0.75 and ducks it to 0.3 of that under the win fanfare;
#   - each hit's level over the music alone;
#   - the fanfare with the music ducked under it, and the level track after the next scene change;
#   - in a second, short run, a tap beside the object: its soft miss sound, alone once the music is taken out.
#   bash scripts/record-audio.sh [OUT_DIR]      (default /tmp/brittle-recording; needs sox and, without a
#                                                 display, Xvfb)
# It writes OUT_DIR/run.wav (44.1 kHz, 16-bit stereo), OUT_DIR/clips.txt (clip, start second) and prints the
# figures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/brittle-recording}"
cd "$root"
command -v sox >/dev/null || { echo "record-audio: needs sox (apt-get install sox)" >&2; exit 2; }
if [ ! -x build/release/brittle ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 4 >/dev/null
fi
content="$root/build/release/content"
rm -rf "$out"
mkdir -p "$out/data"

run=(build/release/brittle --autoplay --levels 2 --screen 540x960 --data-dir "$out/data")
if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "record-audio: no display and no xvfb-run" >&2; exit 2; }
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/run.raw" "${run[@]}" >"$out/bot.jsonl" 2>"$out/stderr.txt" || {
    echo "record-audio: the run failed:" >&2
    cat "$out/stderr.txt" >&2
    exit 1
}
# The device's format (the game opens 44.1 kHz, 16-bit, stereo).
sox -t raw -r 44100 -e signed-integer -b 16 -c 2 -L "$out/run.raw" "$out/run.wav"
rm -f "$out/run.raw"
sox "$out/run.wav" "$out/left.wav" remix 1  # every clip is mono, played on both sides alike

sed -n 's/^debug: Audio: "\([^"]*\)" starts at \([0-9.]*\) s of the recording$/\1 \2/p' \
    "$out/data/brittle.log" >"$out/clips.txt"
# The log counts what the mixer had put out when it first mixed each clip; the file lags that by the driver's
# buffering, a whole number of the mixer's buffers (1024 frames), found where the first clip (the menu track,
# started into silence) begins. Every logged moment is moved by it.
logged=$(awk '$1 == "menu" { print $2; exit }' "$out/clips.txt")
heard=$(sox "$out/left.wav" -t dat - 2>/dev/null | awk 'NR > 2 && $2 != 0 { print $1; exit }') || true
[ -n "$logged" ] && [ -n "$heard" ] || { echo "record-audio: no menu track in the recording" >&2; exit 1; }
lag=$(awk -v a="$heard" -v b="$logged" 'BEGIN { printf "%.6f", int((a - b) * 44100 / 1024 + 0.5) * 1024 / 44100 }')
awk -v lag="$lag" '{ printf "%s %.6f\n", $1, $2 + lag }' "$out/clips.txt" >"$out/clips.tmp"
mv "$out/clips.tmp" "$out/clips.txt"
length=$(soxi -D "$out/run.wav")
first() { awk -v n="$1" '$1 == n { print $2; exit }' "$out/clips.txt"; }
menu=$(first menu)
win=$(first win)
next=$(awk '$1 ~ /^level_/ { print $1, $2; exit }' "$out/clips.txt")
hits=$(awk -v w="$win" '$1 ~ /^hit_/ && $2 < w { print $2 }' "$out/clips.txt")
[ -n "$menu" ] && [ -n "$win" ] && [ -n "$hits" ] || {
    echo "record-audio: the log names no menu track, hit or fanfare" >&2
    cat "$out/clips.txt" >&2
    exit 1
}

# RMS (linear) of FILE from START for LEN seconds.
rms() { sox "$1" -n trim "$2" "$3" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }'; }
db() { awk -v x="$1" 'BEGIN { if (x <= 0) print "-inf"; else printf "%.1f", 20 * log(x) / log(10) }'; }
# The music's gain in the recording over [START, START+LEN], the track TRACK having started at AT; in
# SOURCE (default the recording).
gain() {
    local track=$1 at=$2 start=$3 len=$4 source=${5:-$out/left.wav}
    sox "$content/music/$track.wav" -r 44100 "$out/ref.wav" pad "$at"  # as the mixer converts it
    sox -m -v 0.5 "$source" -v -0.5 "$out/ref.wav" "$out/diff.wav" trim 0 "$length"
    local r m d
    r=$(rms "$source" "$start" "$len")
    m=$(rms "$out/ref.wav" "$start" "$len")
    d=$(rms "$out/diff.wav" "$start" "$len")
    awk -v r="$r" -v m="$m" -v d="$(awk -v d="$d" 'BEGIN { print 2 * d }')" \
        'BEGIN { printf "%.3f", (r * r + m * m - d * d) / (2 * m * m) }'
}
add() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
sub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

firstHit=$(echo "$hits" | head -1)
echo "recording: $out/run.wav, $(printf %.1f "$length") s; clips started: $(wc -l <"$out/clips.txt");" \
    "the file lags the mixer by $lag s"
echo "bot: $(tr '\n' ' ' <"$out/bot.jsonl")"
echo "before the music (0 - $menu s): RMS $(db "$(rms "$out/left.wav" 0 "$(sub "$menu" 0.02)")") dBFS"
alone=$(rms "$out/left.wav" "$(add "$menu" 0.02)" "$(sub "$(sub "$firstHit" "$menu")" 0.04)")
echo "menu track alone ($menu - $firstHit s): RMS $(db "$alone") dBFS," \
    "music gain $(gain menu "$menu" "$(add "$menu" 0.02)" "$(sub "$(sub "$firstHit" "$menu")" 0.04)")"
echo "menu track under play ($firstHit - $win s, $(echo "$hits" | wc -l) hits):" \
    "music gain $(gain menu "$menu" "$firstHit" "$(sub "$win" "$firstHit")")"
printf "hits, RMS of their first 0.1 s (dBFS; the music alone: %s):" "$(db "$alone")"
for h in $hits; do printf " %s" "$(db "$(rms "$out/left.wav" "$h" 0.1)")"; done
echo
# The fanfare itself, at the effects' volume of 0.75, taken out of the recording where it started: what is
# left there is the music (and the tails of the last hits).
sox "$content/sounds/win.wav" "$out/fanfare.wav" pad "$win"
sox -m -v 1 "$out/left.wav" -v -0.75 "$out/fanfare.wav" "$out/nofanfare.wav" trim 0 "$length"
echo "win fanfare ($win s, $(soxi -D "$content/sounds/win.wav") s long): RMS over $(add "$win" 0.2) - $(add "$win" 0.9) s" \
    "$(db "$(rms "$out/left.wav" "$(add "$win" 0.2)" 0.7)") dBFS, without the fanfare" \
    "$(db "$(rms "$out/nofanfare.wav" "$(add "$win" 0.2)" 0.7)") dBFS;" \
    "music gain under it $(gain menu "$menu" "$(add "$win" 0.2)" 0.7 "$out/nofanfare.wav")"
before=$(gain menu "$menu" "$(sub "$win" 0.3)" 0.25)
echo "music gain just before the fanfare ($(sub "$win" 0.3) - $(sub "$win" 0.05) s): $before"
if [ -n "$next" ]; then
    set -- $next
    # Up to the second level's fanfare (or the end of the recording).
    stop=$(awk -v s="$2" -v l="$length" '$1 == "win" && $2 > s { l = $2; exit } END { print l }' "$out/clips.txt")
    end=$(awk -v l="$stop" -v s="$2" 'BEGIN { printf "%.3f", l - s - 0.15 }')
    echo "after Next: $1 from $2 s, music gain over $(add "$2" 0.1) - $(add "$2" "$(add "$end" 0.1)") s:" \
        "$(gain "$1" "$2" "$(add "$2" 0.1)" "$end")"
fi
rm -f "$out/ref.wav" "$out/diff.wav" "$out/fanfare.wav" "$out/nofanfare.wav" "$out/left.wav"

# A tap beside the object: the miss answers with its own soft sound (and no hit). A second, short run taps
# the empty field left of the piggy bank; the menu track is taken out of the recording where it started, and
# what is left where the miss was logged is the miss alone.
mkdir -p "$out/miss-data"
printf '150 tap 60 600\n' >"$out/miss-taps.txt"
missRun=(build/release/brittle --frames 260 --screen 540x960 --input "$out/miss-taps.txt" --data-dir "$out/miss-data")
if [ -z "${DISPLAY:-}" ]; then missRun=(xvfb-run -a -s "-screen 0 1280x1024x24" "${missRun[@]}"); fi
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/miss.raw" "${missRun[@]}" >/dev/null 2>"$out/miss-stderr.txt" || {
    echo "record-audio: the miss run failed:" >&2
    cat "$out/miss-stderr.txt" >&2
    exit 1
}
sox -t raw -r 44100 -e signed-integer -b 16 -c 2 -L "$out/miss.raw" "$out/miss.wav" remix 1
rm -f "$out/miss.raw"
sed -n 's/^debug: Audio: "\([^"]*\)" starts at \([0-9.]*\) s of the recording$/\1 \2/p' \
    "$out/miss-data/brittle.log" >"$out/miss-clips.txt"
# This run's own lag, found as the first run's was.
missLogged=$(awk '$1 == "menu" { print $2; exit }' "$out/miss-clips.txt")
missHeard=$(sox "$out/miss.wav" -t dat - 2>/dev/null | awk 'NR > 2 && $2 != 0 { print $1; exit }') || true
[ -n "$missLogged" ] && [ -n "$missHeard" ] || { echo "record-audio: no menu track in the miss run" >&2; exit 1; }
missLag=$(awk -v a="$missHeard" -v b="$missLogged" \
    'BEGIN { printf "%.6f", int((a - b) * 44100 / 1024 + 0.5) * 1024 / 44100 }')
missMenu=$(awk -v lag="$missLag" '$1 == "menu" { printf "%.6f", $2 + lag; exit }' "$out/miss-clips.txt")
missAt=$(awk -v lag="$missLag" '$1 == "miss" { printf "%.6f", $2 + lag; exit }' "$out/miss-clips.txt")
missHits=$(awk '$1 ~ /^hit_/' "$out/miss-clips.txt" | wc -l)
if [ -z "$missAt" ]; then
    echo "record-audio: the tap beside the object played no miss sound" >&2
    cat "$out/miss-clips.txt" >&2
    exit 1
fi
missLength=$(soxi -D "$out/miss.wav")
sox "$content/music/menu.wav" -r 44100 "$out/ref.wav" pad "$missMenu"
sox -m -v 1 "$out/miss.wav" -v -0.75 "$out/ref.wav" "$out/nomusic.wav" trim 0 "$missLength"
echo "a tap beside the object ($missAt s): miss sound, $missHits hits; RMS of its first 0.1 s without the music" \
    "$(db "$(rms "$out/nomusic.wav" "$missAt" 0.1)") dBFS, just before it" \
    "$(db "$(rms "$out/nomusic.wav" "$(sub "$missAt" 0.3)" 0.25)") dBFS; with the music" \
    "$(db "$(rms "$out/miss.wav" "$missAt" 0.1)") dBFS"
rm -f "$out/ref.wav" "$out/nomusic.wav"
