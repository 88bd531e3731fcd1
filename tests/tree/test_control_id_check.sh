#!/usr/bin/env bash
# Runs the raw-id check on its fixture (control_ids_fixture/, copied without the .fixture ending into a folder of
# its own): it must report exactly the lines marked "// raw id", count one id for each and fail, and pass on the
# fixture's clean/ folder alone.
# usage: test_control_id_check.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$here/control_ids_fixture"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$fixture" && find . -name '*.fixture') | while read -r f; do
    mkdir -p "$work/$(dirname "$f")"
    cp "$fixture/$f" "$work/${f%.fixture}"
done
failed=0

expected="$(cd "$work" && grep -rn '// raw id$' --include='*.cpp' --include='*.h' . | cut -d: -f1,2 | sed 's|^\./||' | sort)"
status=0
report="$("$here/check_control_ids.pl" "$work")" || status=$?
found="$(grep -E '^[^ ]+:[0-9]+: ' <<<"$report" | cut -d: -f1,2 | sort || true)"
if [ "$found" != "$expected" ]; then
    echo "the check did not report exactly the marked lines (< expected, > reported):"
    diff <(echo "$expected") <(echo "$found") || true
    failed=1
fi
count="$(grep -c . <<<"$expected")"
if ! grep -qx "$count raw control or command ids in the checked files: .*" <<<"$report"; then
    echo "the check did not count $count raw ids:"
    echo "$report" | tail -n 1
    failed=1
fi
if [ "$status" -ne 1 ]; then
    echo "the check ended with $status on raw ids, not 1"
    failed=1
fi

if ! clean="$("$here/check_control_ids.pl" "$work" clean)"; then
    echo "the check failed on the clean folder:"
    echo "$clean"
    failed=1
elif [ "$clean" != "no raw control or command id in 1 files" ]; then
    echo "the check on the clean folder said: $clean"
    failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "the check found the fixture's $count raw ids and nothing else"
