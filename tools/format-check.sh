#!/bin/sh
# Fails if any tracked C++ file (*.cpp, *.h) is not formatted as
# .clang-format says. Only tracked files are looked at, so build trees and
# scratch files never count; a tracked file deleted from the working tree is
# skipped. `clang-format -i FILE` formats a file in place.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
command -v clang-format >/dev/null 2>&1 || { echo "format-check: clang-format is not installed" >&2; exit 2; }

# The list goes through a file rather than a pipe so that a failing git (not
# a checkout) stops the script instead of passing an empty list.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -z -- '*.cpp' '*.h' >"$list"

# One clang-format run per file, so that the summary can name every file that
# is off, not only the first. The inner script is quoted so that its $f is
# its own.
# shellcheck disable=SC2016
bad=$(xargs -0 -r sh -c '
    for f; do
        [ -f "$f" ] || continue
        clang-format --dry-run -Werror "$f" >&2 || printf "%s\n" "$f"
    done' sh <"$list")

if [ -n "$bad" ]; then
    echo "Not clang-formatted:" >&2
    printf '%s\n' "$bad" | sed 's/^/  /' >&2
    exit 1
fi
echo "clang-format: every tracked C++ file is formatted"
