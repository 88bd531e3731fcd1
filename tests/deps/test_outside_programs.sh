#!/usr/bin/env bash
# Checks deps/outside-programs.txt against deps/debian-packages.txt: every required outside program is on the
# search path and belongs (dpkg -S) to a package the list installs, or to one every Debian system has (essential or
# of priority "required"). A program that happens to be installed on a developer's machine cannot hide a missing
# line of the package list.
# usage: test_outside_programs.sh SOURCE_DIR
set -uo pipefail
source_dir="${1:?usage: test_outside_programs.sh SOURCE_DIR}"
programs="$source_dir/deps/outside-programs.txt"
packages="$source_dir/deps/debian-packages.txt"

mapfile -t listed < <(grep -v '^\s*#' "$packages" | sed 's/\s//g' | grep -v '^$')
# The packages the list installs: those it names and, through their Depends and Pre-Depends as dpkg recorded them,
# every package they pull in (an alternative counts when it is the one installed; a virtual package leads to its
# installed providers).
mapfile -t installed_by_list < <(
    dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n' 2>/dev/null |
        awk -F '\t' -v roots="${listed[*]}" '
        $1 ~ /^ii/ {
            installed[$2] = 1; deps[$2] = $3
            n = split($4, provided, /, */)
            for (i = 1; i <= n; i++) { sub(/ .*/, "", provided[i]); if (provided[i] != "") providers[provided[i]] = providers[provided[i]] " " $2 }
        }
        END {
            n = split(roots, queue, " "); head = 1
            for (i = 1; i <= n; i++) seen[queue[i]] = 1
            while (head <= n) {
                p = queue[head++]
                if (!(p in installed)) {
                    m = split(providers[p], real, " ")
                    for (j = 1; j <= m; j++) if (!(real[j] in seen)) { seen[real[j]] = 1; queue[++n] = real[j] }
                    continue
                }
                print p
                k = split(deps[p], items, /, */)
                for (i = 1; i <= k; i++) {
                    a = split(items[i], alts, / *\| */)
                    for (j = 1; j <= a; j++) {
                        name = alts[j]; sub(/^ */, "", name); sub(/[ (:].*/, "", name)
                        if (name != "" && !(name in seen)) { seen[name] = 1; queue[++n] = name }
                    }
                }
            }
        }')
declare -A in_list
for p in "${installed_by_list[@]}"; do in_list[$p]=1; done

# A package counts when the list installs it, or when it is essential or of priority "required" (on every system).
package_installed_by_setup() {
    local package="$1"
    [ -n "${in_list[$package]:-}" ] && return 0
    local fields
    fields="$(dpkg-query -W -f='${Essential} ${Priority}' "$package" 2>/dev/null)" || return 1
    case "$fields" in
    yes*|*required) return 0 ;;
    esac
    return 1
}

# Packages that provide a path; on a merged /usr, dpkg knows most files under their old /bin or /lib path.
owning_packages() {
    local path="$1" found
    for candidate in "$path" "${path#/usr}"; do
        found="$(dpkg -S "$candidate" 2>/dev/null | grep -v '^diversion' | sed 's/: .*//' | tr ', ' '\n\n' | grep -v '^$')"
        [ -n "$found" ] && { echo "$found" | sed 's/:.*//'; return 0; }
    done
    return 1
}

failures=0
checked=0
while read -r program need _; do
    [ -z "$program" ] && continue
    case "$program" in \#*) continue ;; esac
    if [ "$need" != required ] && [ "$need" != optional ]; then
        echo "FAIL $program: the second field must be 'required' or 'optional', not '$need'"
        failures=$((failures + 1))
        continue
    fi
    path="$(command -v "$program" 2>/dev/null)"
    if [ -z "$path" ]; then
        if [ "$need" = required ]; then
            echo "FAIL $program is not installed (a package of deps/debian-packages.txt must install it)"
            failures=$((failures + 1))
        else
            echo "optional $program is not installed"
        fi
        continue
    fi
    [ "$need" = optional ] && continue
    checked=$((checked + 1))
    ok=0
    owners=""
    # The program itself, then what its links lead to (alternatives such as /usr/bin/import).
    for candidate in "$path" "$(readlink -f "$path")"; do
        while read -r package; do
            [ -z "$package" ] && continue
            case " $owners " in *" $package "*) ;; *) owners="$owners $package" ;; esac
            package_installed_by_setup "$package" && ok=1
        done < <(owning_packages "$candidate")
        [ $ok = 1 ] && break
    done
    if [ $ok = 0 ]; then
        if [ -z "$owners" ]; then
            echo "FAIL $program ($path) belongs to no Debian package: install it from a package and list that package"
        else
            echo "FAIL $program ($path) comes from${owners}, which deps/debian-packages.txt does not install"
        fi
        failures=$((failures + 1))
    fi
done <"$programs"

echo "$checked required outside programs checked, $failures failure(s)"
[ $failures -eq 0 ]
