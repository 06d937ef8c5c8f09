#!/usr/bin/env bash
# Formats the game's own sources in place with clang-format and the repository's .clang-format (the files
# scripts/sources.sh lists). Regions between "// clang-format off" and "// clang-format on" are tables laid
# out by hand and stay as they are.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
mapfile -t files < <("$root/scripts/sources.sh")
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format -i --style=file
echo "format: ${#files[@]} files formatted"
