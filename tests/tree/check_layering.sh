#!/usr/bin/env bash
# Checks the layers through the header dependencies the compiler recorded for each object of the build (ninja -t
# deps), so a header that includes another in turn is seen too:
#   - the windowless libraries (morello2_base, penwick_base) include no window, view or frame header: nothing of
#     Qt Widgets, Qt WebEngine or Qt PrintSupport, nothing of the window layers (platform/ui, platform/richedit,
#     platform/web) but the rich-text layer's plain format records (formats.h), no main frame, no view;
#   - the platform layer (platform_*) includes nothing of a program;
#   - the dictionary tools (tools/lexicon) include no window header either, and link no window library.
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
        if (object ~ /(morello2_base|penwick_base)\.dir\// || object ~ /^tools\/lexicon\/CMakeFiles\//) rule = "windowless"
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
# The dictionary tools' executables: what each one links, from the build's own record of its inputs.
window_libraries='(lib(morello2_core|penwick_core|platform_ui|platform_richedit|platform_web)\.a|libQt5(Widgets|WebEngine[A-Za-z]*|PrintSupport)\.so)'
for tool in $(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's|^\(tools-bin/[^:]*\): CXX_EXECUTABLE_LINKER.*|\1|p'); do
    inputs="$(ninja -C "$build" -t query "$tool" 2>/dev/null)"
    grep -q 'tools/lexicon/CMakeFiles/' <<<"$inputs" || continue
    linked="$(grep -oE "$window_libraries" <<<"$inputs" | sort -u | tr '\n' ' ')"
    [ -n "$linked" ] && report="$report${report:+$'\n'}dictionary tool links a window library: $tool -> $linked"
done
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
echo "$objects objects checked: the windowless libraries and the dictionary tools include no window header, the platform layer no program; the dictionary tools link no window library"
