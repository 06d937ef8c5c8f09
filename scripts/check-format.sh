#!/usr/bin/env bash
# Checks that the game's own sources (scripts/sources.sh) are formatted as .clang-format says, without
# changing them: clang-format's dry run with --Werror. Lists each file that differs, with the lines where it
# does, and exits with 1 if any does; `bash scripts/format.sh` formats them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <("$root/scripts/sources.sh")
# The tree is formatted with Debian 12's clang-format (14); another version may lay some lines out otherwise.
version=$(clang-format --version | grep -oE '[0-9]+\.[0-9.]+' | head -n 1)
# Each differing file with the lines where it differs, four files at a time.
check_one='out=$(clang-format --dry-run --Werror --style=file "$0" 2>&1) ||
    echo "$0: lines $(printf "%s\n" "$out" | sed -nE "s/^[^:]+:([0-9]+):[0-9]+: error:.*/\1/p" | uniq | xargs)"'
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P 4 sh -c "$check_one" | sort)
if ((${#differ[@]})); then
    printf '%s\n' "${differ[@]}"
    echo "check-format: ${#differ[@]} of ${#files[@]} files differ from .clang-format (clang-format $version; bash scripts/format.sh formats them)" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted as .clang-format says (clang-format $version)"
