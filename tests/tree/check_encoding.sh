#!/usr/bin/env bash
# Fails on every source, script, build file or document of the project that is not UTF-8. Data kept in its own
# byte format (test fixtures, shipped documents and word lists) is not source and is left out.
# usage: check_encoding.sh SOURCE_DIR
set -uo pipefail
root="${1:?usage: check_encoding.sh SOURCE_DIR}"
. "$(dirname "$0")/tree_files.sh"
bad=0
count=0
while read -r f; do
    case "$f" in
    tests/data/* | data/shipped/* | data/*/sources/*) continue ;;
    esac
    case "$f" in
    *.cpp | *.h | *.c | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.md | *.json | *.js | *.html | *.css | \
        *.py | *.qrc | *.desktop | *.xml | *.svg | *.in | *.supp | tellaro | .ci/run | deps/*.txt) ;;
    *) continue ;;
    esac
    count=$((count + 1))
    if ! iconv -f UTF-8 -t UTF-8 "$root/$f" >/dev/null 2>&1; then
        echo "not UTF-8: $f (line $(LC_ALL=C grep -naxv '.*' "$root/$f" | head -n1 | cut -d: -f1))"
        bad=$((bad + 1))
    fi
done < <(tree_files "$root")
[ $bad -eq 0 ] || exit 1
echo "$count files are UTF-8"
