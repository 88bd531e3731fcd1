#!/usr/bin/env bash
# Runs one GoogleTest program (or a runner such as run-x11.sh followed by it) and passes its output through. When
# the program succeeds and at least one of its tests was skipped, it exits with 77, which ctest reports as
# skipped (SKIP_RETURN_CODE), and the skipped tests with their reasons go to $TELLARO_SKIP_DIR/NAME.txt, which
# ./tellaro test prints after the run. A failure stays a failure whatever was skipped.
# usage: run-gtest.sh NAME PROGRAM [ARGS...]
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: run-gtest.sh NAME PROGRAM [ARGS...]" >&2; exit 2; }
name="$1"
shift
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"
grep -q '^\[  SKIPPED \] .* ([0-9]* ms)$' "$output" || exit 0
# Each skip: "file:line: Skipped", the reason on the lines after it, then "[  SKIPPED ] Suite.Test (n ms)".
skips="$(awk '
    / Skipped$/ { reading = 1; reason = ""; next }
    /^\[  SKIPPED \] .* \([0-9]* ms\)$/ {
        test = $0; sub(/^\[  SKIPPED \] /, "", test); sub(/ \([0-9]* ms\)$/, "", test)
        gsub(/\n+$/, "", reason)
        print test ": " (reason == "" ? "(no reason given)" : reason)
        reading = 0; next
    }
    /^\[/ { reading = 0 }
    reading && $0 != "" { reason = reason (reason == "" ? "" : " ") $0 }
' "$output")"
if [ -n "${TELLARO_SKIP_DIR:-}" ]; then
    mkdir -p "$TELLARO_SKIP_DIR"
    printf '%s\n' "$skips" >"$TELLARO_SKIP_DIR/$name.txt"
fi
exit 77
