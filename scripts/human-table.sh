#!/bin/bash
# Prints the README's table of the bot and the person's bot (--autoplay --human), level by level over the
# whole order: taps and seconds of game time for each, from the release build, headless (the frame time is
# fixed, so the figures are the same in every run of the same build and seed). A level the person lost
# before winning it shows its losses. Run again after the game's play changes, and paste the table into
# the README.
#   bash scripts/human-table.sh [SEED]       (default seed 1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seed="${1:-1}"
if [ ! -x build/release/brittle ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 4 >/dev/null
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
levels=40
build/release/brittle --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/bot" \
    >"$work/bot.txt" 2>"$work/bot.err" || { cat "$work/bot.err" >&2; exit 1; }
# The person may lose a level and replay it: the same seed plays the same way again, so a run that lost L
# levels is played again with L more decided levels, until it has won them all (or stops getting further).
decided=$levels
while :; do
    rm -rf "$work/person"
    build/release/brittle --headless --autoplay --human --levels "$decided" --seed "$seed" \
        --data-dir "$work/person" >"$work/person.txt" 2>"$work/person.err" || true
    lost=$(grep -c '"result":"lost"' "$work/person.txt" || true)
    [ "$((levels + lost))" -gt "$decided" ] && [ "$lost" -lt "$levels" ] || break
    decided=$((levels + lost))
done
awk -v levels="$levels" '
    function field(line, name,    m) {
        if (match(line, "\"" name "\":(\"[^\"]*\"|[0-9-]+)")) {
            m = substr(line, RSTART + length(name) + 3, RLENGTH - length(name) - 3)
            gsub(/"/, "", m)
            return m
        }
        return ""
    }
    FNR == 1 { file++ }
    {
        n = field($0, "level") + 0
        if (n < 1 || n > levels) next
        if (file == 1) {
            kind[n] = field($0, "kind"); object[n] = field($0, "object")
            botTaps[n] = field($0, "taps"); botSeconds[n] = field($0, "seconds")
        } else if (!(n in personTaps)) {
            if (field($0, "result") == "won") {
                personTaps[n] = field($0, "taps"); personSeconds[n] = field($0, "seconds")
            } else {
                lost[n]++
            }
        }
    }
    END {
        print "| level | kind | object | bot taps | bot s | person taps | person s |"
        print "|---:|---|---|---:|---:|---:|---:|"
        for (n = 1; n <= levels; n++) {
            if (n in personTaps) {
                p = personTaps[n]; ps = personSeconds[n]
                if (lost[n]) p = p " (after " lost[n] " lost)"
                tp += personTaps[n]; tps += personSeconds[n]
            } else {
                p = "not won"; ps = "-"; missing++
            }
            tb += botTaps[n]; tbs += botSeconds[n]
            printf "| %d | %s | %s | %s | %s | %s | %s |\n", n, kind[n], object[n], botTaps[n], botSeconds[n], p, ps
        }
        printf "| all | | | %d | %d | %s | %s |\n", tb, tbs, missing ? "-" : tp, missing ? "-" : tps
    }' "$work/bot.txt" "$work/person.txt"
if ! grep -q '"level":'"$levels"',.*"won"' "$work/person.txt"; then
    echo "the person's bot did not win every level (its last lines: $(tail -c 400 "$work/person.err"))" >&2
    exit 1
fi
