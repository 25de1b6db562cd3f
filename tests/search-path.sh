#!/bin/sh
# The program searches for shared libraries only where its build put them
# on purpose: no binary has an empty or relative RUNPATH or RPATH entry,
# which the dynamic loader would read relative to the current folder (an
# empty entry is the current folder itself); entries made from $ORIGIN, the
# binary's own folder, are fine. And a library planted in the folder the
# program starts from is not loaded.
#
#   search-path.sh entries FILE_OR_FOLDER...
#       every ELF file given, or found under a folder given, has a clean
#       search path
#   search-path.sh planted PROGRAM PLANTED_LIBRARY
#       PROGRAM, started from a folder holding PLANTED_LIBRARY as
#       libfontconfig.so.1, does not load it
set -eu

failed=0
report() {
    echo "search-path: $1" >&2
    failed=1
}

is_elf() {
    [ "$(od -An -tx1 -N4 "$1" 2>/dev/null | tr -d ' \n')" = 7f454c46 ]
}

# Prints each entry of FILE's RUNPATH and RPATH that is empty or relative.
bad_entries() {
    readelf -d "$1" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1 \2/p' |
        while read -r kind entries; do
            printf '%s\n' "$entries" | awk -F: -v kind="$kind" '
                {
                    empty = NF == 0
                    for (i = 1; i <= NF; i++)
                        if ($i == "")
                            empty++
                        else if ($i !~ /^(\/|\$ORIGIN(\/|$)|\$\{ORIGIN\}(\/|$))/)
                            print kind " entry \"" $i "\""
                    if (empty)
                        print kind " with " empty " empty entries"
                }'
        done
}

check_entries() {
    checked=0
    for given in "$@"; do
        if [ -d "$given" ]; then
            find "$given" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \)
        else
            printf '%s\n' "$given"
        fi
    done >"$scratch/files"
    while read -r file; do
        is_elf "$file" || continue
        checked=$((checked + 1))
        bad=$(bad_entries "$file")
        [ -z "$bad" ] || report "$file searches relative to the current folder: $(printf '%s' "$bad" | tr '\n' ';')"
    done <"$scratch/files"
    [ "$checked" -gt 0 ] || report "no binary found in $*"
    [ "$failed" -eq 0 ] && echo "search-path: $checked binaries, no empty or relative entry"
}


# The program, with a window system that does not exist, ends at once with
# status 1, which is all this needs: the libraries it links are loaded
# before its main() runs.
check_planted() {
    program=$1
    mkdir "$scratch/folder"
    cp "$2" "$scratch/folder/libfontconfig.so.1"
    # The plant is one the loader would take were the folder on its path:
    # else this would prove nothing.
    status=0
    (cd "$scratch/folder" && env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH=. QT_QPA_PLATFORM=ikm30-none \
        "$program") >/dev/null 2>&1 || status=$?
    if [ "$status" -eq 1 ]; then
        report "the planted library is not taken even from LD_LIBRARY_PATH: the check proves nothing"
        return
    fi
    status=0
    (cd "$scratch/folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH -u LD_PRELOAD \
        QT_QPA_PLATFORM=ikm30-none "$program") >"$scratch/out" 2>&1 || status=$?
    if [ "$status" -ne 1 ] || grep -q 'planted library loaded\|symbol lookup error' "$scratch/out"; then
        report "$program, started from a folder holding libfontconfig.so.1, loaded it (status $status):"
        cat "$scratch/out" >&2
    else
        echo "search-path: $program does not load a library from the folder it starts in"
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mode=$1
shift
case $mode in
entries) check_entries "$@" ;;
planted) check_planted "$@" ;;
*)
    echo "usage: search-path.sh entries FILE_OR_FOLDER... | planted PROGRAM PLANTED_LIBRARY" >&2
    exit 2
    ;;
esac
exit "$failed"
