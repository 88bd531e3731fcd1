#!/usr/bin/env bash
# Checks the layers through the header dependencies the compiler recorded for each object of the build (ninja -t
# deps), so a header that includes another in turn is seen too:
#   - the windowless libraries (morello2_base, penwick_base) include no window, view or frame header: nothing of
#     Qt Widgets, Qt WebEngine or Qt PrintSupport, nothing of the window layers (platform/ui, platform/richedit,
#     platform/web) but the rich-text layer's plain format records (formats.h), no main frame, no view;
#   - the platform layer (platform_*) includes nothing of a program.
# Each offence is printed with the object, the header and, where it can be told, the source line that brings it in.
# usage: check_layering.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src="$(cd "${1:?usage: check_layering.sh SOURCE_DIR BUILD_DIR}" && pwd)"
build="${2:?usage: check_layering.sh SOURCE_DIR BUILD_DIR}"
command -v ninja >/dev/null || { echo "ninja is not installed"; exit 1; }
[ -f "$build/build.ninja" ] || { echo "no Ninja build in $build"; exit 1; }

window_headers="^($src/platform/(ui|richedit|web)/|$src/morello2/frame/|$src/(morello2|penwick)/.*(_view|_frame|main_frame)\.h$|.*/Qt(Widgets|WebEngine[A-Za-z]*|PrintSupport)/)"
allowed_headers="^$src/platform/richedit/formats\.h$"
program_headers="^$src/(morello2|penwick|lumiscan|lumiscan_cli|clasper|portalis|fenwoll|tools)/"

report="$(ninja -C "$build" -t deps 2>/dev/null | awk -v windows="$window_headers" -v allowed="$allowed_headers" -v programs="$program_headers" '
    /^[^ ]/ {
        object = $1; sub(/:$/, "", object); rule = ""
        if (object ~ /(morello2_base|penwick_base)\.dir\//) rule = "windowless"
        else if (object ~ /^platform\/.*\/platform_[a-z_]+\.dir\// || object ~ /^platform\/CMakeFiles\/platform_[a-z_]+\.dir\//) rule = "platform"
        if (object ~ /_autogen\//) rule = ""
        next
    }
    rule == "windowless" && $1 ~ windows && $1 !~ allowed { print "windowless library includes a window header: " object " -> " $1 }
    rule == "platform" && $1 ~ programs { print "platform layer includes program code: " object " -> " $1 }
')"
objects="$(ninja -C "$build" -t deps 2>/dev/null | grep -cE '^(morello2|penwick)/CMakeFiles/(morello2|penwick)_base\.dir/|^platform/')"
if [ "$objects" -eq 0 ]; then
    echo "the build records no header dependencies for the checked libraries: build first"
    exit 1
fi
if [ -n "$report" ]; then
    echo "$report" | sort -u | head -60
    # Name the include lines of the sources behind the first offences.
    echo "$report" | sort -u | head -20 | while read -r line; do
        header="${line##* -> }"
        base="$(basename "$header")"
        object="${line#*: }"
        object="${object%% -> *}"
        source="$(ninja -C "$build" -t deps "$object" 2>/dev/null | sed -n 2p | sed 's/^ *//')"
        [ -f "$source" ] && grep -n "#include.*$base" "$source" | sed "s|^|    ${source#$src/}:|"
    done
    exit 1
fi
echo "$objects objects checked: the windowless libraries include no window header, the platform layer no program"
