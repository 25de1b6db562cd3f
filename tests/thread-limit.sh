#!/bin/sh
# Starts the program as an ordinary user (nobody) under limits on the
# processes and threads that user may run (prlimit --nproc), on an X server
# of its own, from the tightest limit at which a bare Qt window comes up to
# a few threads more: at every one the program must come up, paint its main
# window, paint every other window with its pictures (the paints that split
# a large fill over Qt's own pool of threads) and exit with status 0, doing
# on the GUI thread whatever a thread it could not have would have done. Several runs at each limit, as a thread
# that cannot be made at one start may be had at the next.
#
#   thread-limit.sh PROBE ASSETS_DIR
#
# Exits 77 (skipped) unless run as root (to start as another user) with
# Xvfb, prlimit and setpriv at hand.
set -eu
probe=$1
assets=$2
. "$(dirname "$0")/own-display.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "thread-limit: needs root to start the program as another user; skipped"
    exit 77
fi
for tool in Xvfb prlimit setpriv; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "thread-limit: $tool is not installed; skipped"
        exit 77
    fi
done

scratch=$(mktemp -d)
xserver=""
trap '[ -n "$xserver" ] && kill "$xserver" 2>/dev/null; rm -rf "$scratch"' EXIT
start_own_display thread-limit "$scratch"
# The user's own copy of the probe and of the help text, in a folder the
# user can reach whatever the build tree's permissions.
chmod 755 "$scratch"
mkdir "$scratch/run"
cp "$probe" "$scratch/run/probe"
cp "$assets/data001.txt" "$scratch/run/"
chmod -R a+rX "$scratch/run"

# One start as nobody, with at most $2 processes and threads of that user's,
# given $1 seconds: Qt itself waits for ever for a thread of its own that
# could not be made, so a start that does not end in time has hung.
start() {
    seconds=$1
    limit=$2
    shift 2
    (cd "$scratch/run" && env -i PATH=/usr/bin:/bin DISPLAY="$display" HOME="$scratch/run" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb ASAN_OPTIONS="detect_leaks=0:strict_string_checks=0" \
        timeout "$seconds" setpriv --reuid=nobody --regid=nogroup --clear-groups \
        prlimit --nproc="$limit" ./probe "$@" >"$scratch/out" 2>&1)
}

# The tightest limit at which a bare window comes up, found from above, so
# that only the first limit too tight waits out its time.
if ! start 120 32 --bare; then
    echo "thread-limit: a bare Qt window did not come up as nobody with 32 threads:" >&2
    cat "$scratch/out" >&2
    exit 1
fi
bare=32
while [ "$bare" -gt 1 ] && start 30 $((bare - 1)) --bare; do
    bare=$((bare - 1))
done
echo "thread-limit: a bare Qt window comes up with $bare"
failed=0
for limit in $(seq "$bare" $((bare + 4))); do
    for run in 1 2 3; do
        if ! start 120 "$limit"; then
            echo "thread-limit: with at most $limit, run $run, the program did not come up and end well:" >&2
            cat "$scratch/out" >&2
            failed=1
        fi
    done
done
[ "$failed" -eq 0 ] && echo "thread-limit: the program came up at every limit from $bare to $((bare + 4))"
exit "$failed"
