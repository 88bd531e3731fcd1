#!/usr/bin/env bash
# Fails on every C and C++ source of the project that differs from .clang-format, naming the files and the first
# differences. Mend with: clang-format -i FILE.
# usage: check_format.sh SOURCE_DIR
set -uo pipefail
root="${1:?usage: check_format.sh SOURCE_DIR}"
. "$(dirname "$0")/tree_files.sh"
command -v clang-format >/dev/null || { echo "clang-format is not installed (package clang-format)"; exit 1; }
mapfile -t files < <(tree_files "$root" | grep -E '\.(cpp|h|c|hpp|cc)$')
[ ${#files[@]} -gt 0 ] || { echo "no sources found under $root"; exit 1; }
cd "$root"
report="$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format --dry-run -Werror 2>&1)"
if [ -n "$report" ]; then
    echo "$report" | head -40
    echo
    echo "not formatted (clang-format -i):"
    echo "$report" | grep -oE '^[^:]+\.(cpp|h|c|hpp|cc):[0-9]+' | cut -d: -f1 | sort -u | sed 's/^/  /'
    exit 1
fi
echo "${#files[@]} sources formatted"
