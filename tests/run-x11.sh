#!/usr/bin/env bash
# Runs one test program on a display of its own. Xvfb picks a free display number itself (-displayfd),
# so many of these run side by side without racing for the same number.
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: run-x11.sh PROGRAM [ARGS...]" >&2; exit 2; }
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/fd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$fifo_dir/fd" || { echo "run-x11.sh: Xvfb did not start" >&2; kill $xvfb_pid 2>/dev/null; exit 1; }
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
status=$?
kill $xvfb_pid 2>/dev/null
wait $xvfb_pid 2>/dev/null
exit $status
