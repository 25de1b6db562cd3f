#!/bin/sh
# Checks the program as a screen reader meets it: starts it on an Xvfb
# display of its own with a session bus and the accessibility bus
# (at-spi2-core), with Qt's AT-SPI bridge on, optionally under a window
# manager, and walks it with WALK (tests/screen-reader.py unless named;
# python3-pyatspi). Exits 77 where one of them is missing, as ctest's skip.
#   tests/screen-reader.sh PROGRAM ASSETS_DIR [WALK [WINDOW_MANAGER]]
set -eu
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
assets=$2
here=$(cd "$(dirname "$0")" && pwd)
walk=$here/${3:-screen-reader.py}
window_manager=${4:-}
. "$here/own-display.sh"
for tool in Xvfb dbus-run-session /usr/bin/python3 $window_manager; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "screen-reader: $tool missing; skipped" >&2
        exit 77
    fi
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "screen-reader: python3-pyatspi or at-spi2-core missing; skipped" >&2
    exit 77
fi

scratch=$(mktemp -d)
xserver=""
cleanup() {
    [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

start_own_display screen-reader "$scratch"
mkdir "$scratch/home"

# The window manager, when there is one, is up before the program maps its
# first window (openbox runs its --startup command once it manages the
# screen). The walk starts the program itself, once the registry lists its
# listeners, and ends it; the walk's exit status is the session's.
DISPLAY="$display" HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" \
    dbus-run-session -- sh -c '
        if [ -n "$4" ]; then
            "$4" --startup "touch $5/managed" >"$5/wm.log" 2>&1 &
            waited=0
            until [ -e "$5/managed" ]; do
                sleep 0.1
                waited=$((waited + 1))
                [ "$waited" -lt 300 ] || { echo "the window manager did not start" >&2; exit 1; }
            done
        fi
        exec /usr/bin/python3 "$3" "$2" "$1"
    ' screen-reader "$assets" "$program" "$walk" "$window_manager" "$scratch" 2>"$scratch/session.log" || {
    status=$?
    echo "screen-reader: the walk failed; the session said:" >&2
    grep -v "fd limit" "$scratch/session.log" >&2 || true
    exit $status
}
