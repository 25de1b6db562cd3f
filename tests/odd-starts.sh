#!/bin/sh
# Starts the program where its start can go wrong, on X servers of the
# test's own (Xvfb), and checks that each start either comes up or ends
# with the one line that says what was asked for and what failed, status 1,
# never a crash:
#
#   - a window system that does not exist (-platform garbage), a -display
#     nobody serves and Wayland without a compositor (or, where Qt has no
#     Wayland plugin, without that), each while DISPLAY names a display
#     that is up;
#   - a display that refuses the connection (no authorisation);
#   - an 8-bit screen;
#   - scale factors that are not positive numbers (QT_SCALE_FACTOR=-1,
#     QT_SCREEN_SCALE_FACTORS=0): one warning line each, and the program
#     comes up, shows its main window and opens the help window;
#   - the X server killed a moment after the main window maps: the
#     program ends with status 1 and says the connection broke, never by a
#     signal.
#
# Which display numbers other servers use cannot be known from here (a
# server in another chroot has an abstract socket and no file in ours), so
# the display nobody serves is named where no server can be seen at all,
# tests/no-x-server.sh, with only the up display's socket let in.
#
#   odd-starts.sh PROGRAM ASSETS_DIR
#
# Exits 77 (skipped) where Xvfb or xdotool is missing; tools/setup-debian.sh
# installs Xvfb. The refusing display needs xauth, and is left out without it;
# the unserved display needs root or user namespaces, and is left out
# without them.
set -eu
program=$1
assets=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/own-display.sh"

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "odd-starts: $tool is not installed; skipped"
        exit 77
    fi
done

scratch=$(mktemp -d)
servers=""
runner=""
lost_server=""
trap 'for s in $servers $runner $lost_server; do kill "$s" 2>/dev/null; done; rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/run" "$scratch/home" "$scratch/runtime" "$scratch/x24" "$scratch/x8" "$scratch/xauth" \
    "$scratch/xlost"
cp "$assets/data001.txt" "$scratch/run/"

start_own_display odd-starts "$scratch/x24"
servers="$servers $xserver"
up=$display
start_own_display odd-starts "$scratch/x8" -screen 0 1280x1024x8
servers="$servers $xserver"
shallow=$display
refusing=""
if command -v xauth >/dev/null 2>&1; then
    # A server that holds a cookie lets in only clients that show it.
    xauth -q -f "$scratch/cookie" add :0 . 0123456789abcdef0123456789abcdef 2>/dev/null
    start_own_display odd-starts "$scratch/xauth" -auth "$scratch/cookie" -screen 0 640x480x24
    servers="$servers $xserver"
    refusing=$display
fi
# A display nobody serves, where only the up display is served: any
# number but that one.
unserved=90
[ "$unserved" != "${up#:}" ] || unserved=91
# Whether a start can be made where no server but the up one is seen.
can_hide=""
if "$here/no-x-server.sh" true 2>/dev/null; then
    can_hide=yes
fi
only_up=""

failed=0
report() {
    echo "odd-starts ($case): $1" >&2
    failed=1
}

# Runs the program from its folder, in a session with no bus, as
#   start CASE [VARIABLE=VALUE...] -- [ARGUMENTS...]
# and leaves its standard error in $scratch/err; returns at once. With
# $only_up set, it runs where no display but the up one is served.
start() {
    case=$1
    shift
    assignments=""
    while [ "$1" != -- ]; do
        assignments="$assignments $1"
        shift
    done
    shift
    if [ -n "$only_up" ]; then
        set -- "$here/no-x-server.sh" --keep "${up#:}" "$program" "$@"
    else
        set -- "$program" "$@"
    fi
    # shellcheck disable=SC2086
    (cd "$scratch/run" &&
        exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u SESSION_MANAGER -u QT_SCALE_FACTOR \
            -u QT_SCREEN_SCALE_FACTORS DBUS_SESSION_BUS_ADDRESS=disabled: HOME="$scratch/home" \
            XDG_RUNTIME_DIR="$scratch/runtime" DISPLAY="$up" \
            ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" \
            $assignments "$@") 2>"$scratch/err" &
    runner=$!
}

# The program ends by itself, within two minutes, with status 1 and exactly
# the line given, after its name.
expect_refusal() {
    expect_end "ikm30-decoder: $1"
}

# The program ends by itself, within two minutes, with status 1, having
# written exactly the text given, or, with --among, that line among others.
expect_end() {
    said=$1
    among=${2:-}
    waited=0
    while kill -0 "$runner" 2>/dev/null && [ "$waited" -lt 600 ]; do
        sleep 0.2
        waited=$((waited + 1))
    done
    if kill -0 "$runner" 2>/dev/null; then
        report "still running after two minutes, where it should have ended"
        kill -KILL "$runner" 2>/dev/null || true
    fi
    status=0
    wait "$runner" || status=$?
    runner=""
    if [ -n "$among" ]; then
        grep -qF "$said" "$scratch/err" && said_it=1 || said_it=""
    else
        [ "$(cat "$scratch/err")" = "$said" ] && said_it=1 || said_it=""
    fi
    if [ "$status" -ne 1 ] || [ -z "$said_it" ]; then
        report "status $status, expected 1 with \"$said\"; it wrote:"
        cat "$scratch/err" >&2
    fi
}

# The program comes up: its main window shows, and a click on "Справка"
# opens the help window, so that both have been drawn; then it is ended.
# What it wrote is exactly the lines given.
# Sets `main` to the program's main window on display $1, looked for while
# the program runs, every $2 seconds, $3 times at most (two minutes in
# all); empty where it did not show.
find_main_window() {
    main=""
    waited=0
    while [ -z "$main" ] && kill -0 "$runner" 2>/dev/null && [ "$waited" -lt "$3" ]; do
        main=$(DISPLAY=$1 xdotool search --onlyvisible --name '^Декодер$' 2>/dev/null | head -n 1) || true
        [ -n "$main" ] || sleep "$2"
        waited=$((waited + 1))
    done
}

expect_start() {
    expected=$1
    find_main_window "$up" 0.2 600
    if [ -z "$main" ]; then
        report "the main window did not show within two minutes; it wrote:"
        cat "$scratch/err" >&2
        kill "$runner" 2>/dev/null || true
        runner=""
        return
    fi
    # "Справка" lies at 56, 80 in the client area, 105 by 25.
    DISPLAY=$up xdotool mousemove --window "$main" 108 92 click 1
    if ! DISPLAY=$up timeout 120 xdotool search --sync --onlyvisible --name '^Help$' >/dev/null 2>&1; then
        report "the help window did not open"
    fi
    kill -TERM "$runner" 2>/dev/null || true
    status=0
    wait "$runner" || status=$?
    runner=""
    # Ended by the signal (128 + 15), not by a crash of its own.
    [ "$status" -eq 143 ] || report "ended with status $status, not by SIGTERM"
    if [ "$(cat "$scratch/err")" != "$expected" ]; then
        report "wrote, where \"$expected\" was expected:"
        cat "$scratch/err" >&2
    fi
}

start "-platform garbage" -- -platform garbage
expect_refusal 'cannot start: the window system "garbage" is not available'
if [ -n "$can_hide" ]; then
    only_up=yes
    start "-display :$unserved" -- -display ":$unserved"
    expect_refusal "cannot start: the display :$unserved cannot be reached"
    only_up=""
else
    echo "odd-starts: no network and mount namespace can be made here; the unserved display is left out"
fi
# Qt's Wayland plugin is a package of its own (qt6-wayland): without it,
# the window system is what is missing.
start "Wayland without a compositor" QT_QPA_PLATFORM=wayland --
if ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    expect_refusal "cannot start: the Wayland display wayland-0 cannot be reached"
else
    expect_refusal 'cannot start: the window system "wayland" is not available'
fi
if [ -n "$refusing" ]; then
    start "a display that refuses" DISPLAY="$refusing" XAUTHORITY="$scratch/none" --
    expect_refusal "cannot start: the display $refusing refused the connection: Authorization required, but no authorization protocol specified"
else
    echo "odd-starts: xauth is not installed; the refusing display is left out"
fi
start "an 8-bit screen" DISPLAY="$shallow" --
expect_refusal "cannot start: the screen has 8-bit colour; the windows need 15-bit colour or more"
start "QT_SCALE_FACTOR=-1" QT_SCALE_FACTOR=-1 --
expect_start 'ikm30-decoder: QT_SCALE_FACTOR="-1" is not a positive number; ignored, the scale is 1'
start "QT_SCREEN_SCALE_FACTORS=0" QT_SCREEN_SCALE_FACTORS=0 --
expect_start 'ikm30-decoder: QT_SCREEN_SCALE_FACTORS="0" holds a factor that is not a positive number; ignored, the scale is 1'

# The X server goes away a moment after the main window maps, killed
# outright the given number of milliseconds after the window is first seen
# mapped (the moment is the case, not a wait for something), several times
# each, as where it lands among the program's threads is chance. The
# program ends by itself, with status 1 and the line Qt's X11 plugin writes
# as it finds the connection broken (Qt and the X library may say more:
# the icon that could no longer be set, Xlib's own words for the loss). The server listens on its
# abstract socket alone, which goes with it: a socket file would stay
# behind when it is killed.
lost_line="The X11 connection broke"
for delay in 0 20 50 100 300; do
    for run in 1 2 3 4 5 6 7 8; do
        # Like a desktop's server, it does not reset itself each time it is
        # left without clients, as it is between the test's look-ups before
        # the program connects: a server that did so made the program meet
        # this case's moment far less often.
        start_own_display odd-starts "$scratch/xlost" -screen 0 1280x1024x24 -noreset -nolisten unix
        lost=$display
        lost_server=$xserver
        start "the X server killed $delay ms after the main window maps, run $run" DISPLAY="$lost" --
        # Looked for often: the moment it maps is the case's start.
        find_main_window "$lost" 0.02 6000
        [ -n "$main" ] || report "the main window did not show within two minutes"
        sleep "$((delay / 1000)).$(printf %03d $((delay % 1000)))"
        kill -KILL "$lost_server"
        wait "$lost_server" 2>/dev/null || true
        lost_server=""
        expect_end "$lost_line" --among
    done
done

[ "$failed" -eq 0 ] && echo "odd-starts: every start came up or said why not"
exit "$failed"
