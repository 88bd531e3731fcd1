# Lists the project's files (relative to the source folder given as $1), the tracked ones when it is a git clone.
tree_files() {
    local root="$1"
    shift
    if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # Tracked files and new ones not yet added, so a check sees the work in progress too.
        git -C "$root" ls-files --cached --others --exclude-standard -- "$@" | sort -u | while read -r f; do
            # A tracked path that is gone or is no file (a link to a folder) is left out, without failing the list.
            if [ -f "$root/$f" ]; then echo "$f"; fi
        done
    else
        # Without git: all but what git would ignore there, the build folders and the package cache (.cache).
        (cd "$root" && find . -path ./build -prune -o -path './build-*' -prune -o -path ./.cache -prune -o -type f -print | sed 's|^\./||')
    fi
}
