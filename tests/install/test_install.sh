#!/usr/bin/env bash
# Installs the suite into a temporary prefix and checks it as a desktop and two pupils see it: the menu entries,
# metadata and icons validate; Morello2 runs from the installed program folder made read-only (a private
# read-only bind mount where the machine allows it; otherwise the folder's listing must not change), keeps the
# typed text and its configuration in the user's folders, brings the text back at the next start, and a second
# user starts with nothing of the first; under a French locale its save dialog reads "Enregistrer sous".
# Runs on a display of its own (tests/run-x11.sh).
# usage: test_install.sh BUILD_DIR
set -euo pipefail

fail() {
    echo "test_install: $*" >&2
    exit 1
}

# Polls a condition (a command) every 0.1 s for at most the given seconds.
wait_for() {
    local seconds="$1"
    shift
    local tries=$((seconds * 10))
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# --- one pupil's session of Morello2 ------------------------------------------------------------------------
# session HOME [TEXT]: starts the installed Morello2 as the user of that home, types the text when one is given,
# and quits through the application's own exit command, answering "Oui".
session() {
    local home="$1" text="${2:-}"
    mkdir -p "$home/run" "$home/Documents"
    chmod 700 "$home/run"
    local log="$home/.local/state/Tellaro/debug.txt"
    rm -f "$log"
    env -u TELLARO_TEST HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" \
        LANG=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb "$prefix/bin/morello2" >"$home/stdout.log" 2>&1 &
    local pid=$!
    wait_for 60 grep -qs "Init Set All Views" "$log" || fail "Morello2 did not finish its start-up (log: $log)"
    local window=""
    # The main window, titled after the suite (the reading bar is a window of its own).
    find_window() {
        window="$(xdotool search --onlyvisible --pid "$pid" --name '^Tellaro' 2>/dev/null | head -n1)"
        [ -n "$window" ]
    }
    wait_for 20 find_window || fail "no window of Morello2"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    if [ -n "$text" ]; then
        # A new text of its own (a first start also shows the features document).
        xdotool key --clearmodifiers ctrl+n
        sleep 0.5
        if [ -n "${ask_for_save_dialog:-}" ]; then
            # The new text has no file yet: Ctrl+S asks where to save it, in Qt's dialog, in French.
            xdotool key --clearmodifiers ctrl+s
            local dialog=""
            find_dialog() {
                dialog="$(xdotool search --onlyvisible --name '^Enregistrer sous$' 2>/dev/null | head -n1)"
                [ -n "$dialog" ]
            }
            wait_for 20 find_dialog || fail "no save dialog titled \"Enregistrer sous\" under a French locale"
            xdotool windowfocus --sync "$dialog" 2>/dev/null || true
            xdotool key Escape
            dialog_gone() { ! find_dialog; }
            wait_for 10 dialog_gone || fail "the save dialog did not close"
            xdotool windowfocus --sync "$window" 2>/dev/null || true
        fi
        xdotool type --delay 30 "$text"
    fi
    xdotool key --clearmodifiers alt+q
    local box=""
    find_box() { box="$(xdotool search --onlyvisible --name "Fermeture Tellaro" 2>/dev/null | tail -n1)"; [ -n "$box" ]; }
    wait_for 20 find_box || fail "no question on quitting"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    if ! wait_for 30 ended; then
        kill "$pid" 2>/dev/null || true
        fail "Morello2 did not end after its exit command"
    fi
    wait "$pid" 2>/dev/null || true
}

listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }

# True when a text the user's work backup list names holds the given words. The list has two head lines, then
# five lines per text; the third is its backup file, relative to the data folder, blanks written as "#".
backup_holds() {
    local data="$1/.local/share/Tellaro" count backup
    count="$(sed -n 2p "$data/SAUVEGARDE_TRAVAIL/defaultF.txt" 2>/dev/null)"
    [ -n "$count" ] || return 1
    for ((i = 0; i < count; i++)); do
        backup="$(sed -n "$((5 + i * 5))p" "$data/SAUVEGARDE_TRAVAIL/defaultF.txt" | tr '#' ' ')"
        grep -qs "$2" "$data/${backup#./}" && return 0
    done
    return 1
}

# The sessions, run with the program folder read-only when possible.
sessions() {
    local lou="$work/lou" sam="$work/sam"
    ask_for_save_dialog=1 session "$lou" "Bonjour Lou"
    [ -s "$lou/.config/Tellaro/defaut2.cm" ] || fail "the configuration was not saved in the user's folder"
    backup_holds "$lou" "Bonjour Lou" || fail "the typed text is not in the user's work backup"
    grep -qs "configuration not read" "$lou/.local/state/Tellaro/debug.txt" && fail "the configuration was not read"

    # The next start brings the text back: quitting again keeps it in the backup.
    session "$lou"
    backup_holds "$lou" "Bonjour Lou" || fail "the text did not come back at the next start"
    grep -qs "configuration not read" "$lou/.local/state/Tellaro/debug.txt" && fail "the saved configuration was refused"

    # Another pupil of the machine starts with nothing of the first.
    session "$sam" "Bonjour Sam"
    backup_holds "$sam" "Bonjour Lou" && fail "the second user sees the first user's text"
    backup_holds "$sam" "Bonjour Sam" || fail "the second user's text is not in that user's backup"
    backup_holds "$lou" "Bonjour Sam" && fail "the second user's text reached the first user's backup"
    return 0
}

if [ "${1:-}" = "--read-only-sessions" ]; then
    # In a private mount namespace: the program folder becomes read-only for these sessions only.
    work="$2"
    prefix="$3"
    mount --bind "$prefix/lib/tellaro" "$prefix/lib/tellaro"
    mount -o remount,bind,ro "$prefix/lib/tellaro"
    touch "$prefix/lib/tellaro/probe" 2>/dev/null && fail "the read-only program folder took a write"
    sessions
    exit 0
fi

build="${1:?usage: test_install.sh BUILD_DIR}"
for tool in desktop-file-validate appstream-util xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (deps/debian-packages.txt)"
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

# --- the desktop's view ---------------------------------------------------------------------------------------
apps=(Morello2 Penwick Lumiscan Portalis Fenwoll)
for app in "${apps[@]}"; do
    entry="$prefix/share/applications/org.tellaro.$app.desktop"
    [ -f "$entry" ] || fail "no menu entry for $app"
    desktop-file-validate "$entry" || fail "$entry does not validate"
    grep -q "^Icon=org.tellaro.$app$" "$entry" || fail "$entry names another icon"
    command="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
    [ -x "$prefix/bin/$command" ] || fail "$entry starts $command, which is not installed"
    appstream-util validate-relax --nonet "$prefix/share/metainfo/org.tellaro.$app.metainfo.xml" >/dev/null ||
        fail "the AppStream metadata of $app does not validate"
    [ -s "$prefix/share/icons/hicolor/scalable/apps/org.tellaro.$app.svg" ] || fail "no scalable icon for $app"
    for size in 16 24 32 48 64 128 256; do
        [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.tellaro.$app.png" ] || fail "no ${size} px icon for $app"
    done
done
autostart="$prefix/share/tellaro/autostart/org.tellaro.Lumiscan.desktop"
desktop-file-validate "$autostart" || fail "the Lumiscan autostart entry does not validate"
[ -x "$prefix/lib/tellaro/Morello2" ] && [ -s "$prefix/lib/tellaro/dic.lib" ] || fail "the program folder is incomplete"

# --- two pupils -----------------------------------------------------------------------------------------------
before="$(listing "$prefix/lib/tellaro")"
# Morello2 ends the user's OCR programs by name when it quits: in a process namespace of their own, the sessions
# see only their own processes, never those of tests running beside them.
if unshare -m -p -f --mount-proc true 2>/dev/null; then
    unshare -m -p -f --mount-proc "$0" --read-only-sessions "$work" "$prefix"
elif unshare -m true 2>/dev/null; then
    unshare -m "$0" --read-only-sessions "$work" "$prefix"
else
    echo "test_install: no private mount namespace here; checking that the program folder stays unchanged"
    sessions
fi
[ "$(listing "$prefix/lib/tellaro")" = "$before" ] || fail "something was written into the program folder"
echo "test_install: passed"
