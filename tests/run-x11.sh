#!/usr/bin/env bash
# Runs one test program on a display of its own. Xvfb picks a free display number itself (-displayfd),
# so many of these run side by side without racing for the same number. With --window-manager, openbox runs on
# that display too (with its stock settings, whatever the user's own are), and the program starts once it manages
# windows.
set -uo pipefail
window_manager=0
if [ "${1:-}" = "--window-manager" ]; then
    window_manager=1
    shift
fi
[ $# -ge 1 ] || { echo "usage: run-x11.sh [--window-manager] PROGRAM [ARGS...]" >&2; exit 2; }
if [ $window_manager = 1 ] && ! command -v openbox >/dev/null; then
    echo "run-x11.sh: openbox is not installed (./tellaro setup installs it)" >&2
    exit 1
fi
fifo_dir="$(mktemp -d)"
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/fd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/fd" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$fifo_dir/fd" || { echo "run-x11.sh: Xvfb did not start" >&2; kill $xvfb_pid 2>/dev/null; exit 1; }
export DISPLAY=":$display_number"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
wm_pid=
if [ $window_manager = 1 ]; then
    mkdir -p "$fifo_dir/config"
    XDG_CONFIG_HOME="$fifo_dir/config" openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    # A window manager announces itself with a window named on the root.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
        { echo "run-x11.sh: openbox did not start" >&2; kill $wm_pid $xvfb_pid 2>/dev/null; exit 1; }
fi
"$@"
status=$?
[ -n "$wm_pid" ] && kill $wm_pid 2>/dev/null && wait $wm_pid 2>/dev/null
kill $xvfb_pid 2>/dev/null
wait $xvfb_pid 2>/dev/null
exit $status
