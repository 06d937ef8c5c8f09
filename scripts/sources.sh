#!/usr/bin/env bash
# Prints the game's own C and C++ sources, one a line, relative to the repository root: the files that
# scripts/format.sh formats and scripts/check-format.sh checks. Only tracked files of our own folders count,
# so build folders, downloaded libraries (build/web-libs) and node_modules never do; a folder named
# third_party or vendor anywhere is someone else's code and left as it came.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
folders=(app game content platform tests bench tools fuzz)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "${folders[@]}"
else  # an unpacked source archive
    for folder in "${folders[@]}"; do [[ -d "$folder" ]] && find "$folder" -type f; done | sort
fi | grep -E '\.(h|hpp|inl|c|cc|cpp)$' | grep -vE '(^|/)(third_party|vendor)/' || true
