#!/bin/sh
# Starts the program under strace -f where the session gives it neither a
# session bus nor a runtime folder, on an X server of its own (Xvfb), lets it
# come up, ends it, and fails if the program or anything it started created,
# renamed or removed a file, or started another process: a bus daemon
# launched for it, say, which would outlive it, or a runtime folder left in
# /tmp.
#
#   leaves-nothing.sh PROGRAM ASSETS_DIR
#
# Exits 77 (skipped) where strace or Xvfb is missing; tools/setup-debian.sh
# installs both.
set -eu
program=$1
assets=$2
. "$(dirname "$0")/own-display.sh"

for tool in strace Xvfb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "leaves-nothing: $tool is not installed; skipped"
        exit 77
    fi
done

scratch=$(mktemp -d)
xserver=""
trap '[ -n "$xserver" ] && kill "$xserver" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/run"
cp "$assets/data001.txt" "$scratch/run/"
log="$scratch/strace.log"
runtime_fallback="${TMPDIR:-/tmp}/runtime-$(id -un)"
fallback_was_there=no
[ -e "$runtime_fallback" ] && fallback_was_there=yes

# The program's own start: from its folder, as a user whose home holds
# nothing yet. The display is Xvfb's, so the window system, the desktop
# services and the accessibility bridge are all the ones a desktop session
# has. The sanitizer build's leak check would run at exit under ptrace,
# which it cannot; it has its own tests.
start_own_display leaves-nothing "$scratch"

cd "$scratch/run"
# In the sanitizer build: leaks are not this test's business, and the X11
# keyboard library copies the keymap's names with strndup from buffers that
# hold exactly the bytes asked for; strict string checks report that as an
# overflow (a known false report), so they are off for this run.
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u SESSION_MANAGER -u WAYLAND_DISPLAY \
    DISPLAY="$display" HOME="$scratch/home" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" \
    strace -f -qq -o "$log" -e trace=%file,%process "$program" &
runner=$!

# Up once it has read its help text (the last step of creating its windows)
# and has had a moment to show the main window and settle in its event loop.
# The sanitizer build on a busy machine takes a while.
waited=0
until grep -q 'data001\.txt' "$log" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    if [ "$waited" -ge 600 ] || ! kill -0 "$runner" 2>/dev/null; then
        echo "leaves-nothing: the program did not come up within two minutes; the end of its trace:" >&2
        tail -n 20 "$log" >&2
        kill "$runner" 2>/dev/null || true
        exit 1
    fi
done
sleep 2
pid=$(awk 'NR == 1 { print $1 }' "$log")
kill -TERM "$pid"

failed=0
report() {
    echo "leaves-nothing: $1" >&2
    failed=1
}

# strace ends once every process it follows has: one that outlives the
# program keeps it going.
waited=0
while kill -0 "$runner" 2>/dev/null && [ "$waited" -lt 50 ]; do
    sleep 0.2
    waited=$((waited + 1))
done
if kill -0 "$runner" 2>/dev/null; then
    report "processes it started outlive it:"
    for other in $(awk '{ print $1 }' "$log" | sort -u); do
        if [ "$other" != "$pid" ] && kill -0 "$other" 2>/dev/null; then
            ps -o pid=,args= -p "$other" >&2 || true
            kill -KILL "$other" 2>/dev/null || true
        fi
    done
fi
wait "$runner" || true

# Another program run, or a process (not a thread) started.
if grep -Ev "^$pid +execve\(" "$log" | grep -E ' (execve|execveat|fork|vfork)\(' | grep -v ' = -1 ' >"$scratch/found"; then
    report "started another program or process:"
    cat "$scratch/found" >&2
fi
if grep -E ' clone3?\(' "$log" | grep -v 'CLONE_THREAD' | grep -v ' = -1 ' >"$scratch/found"; then
    report "started another process:"
    cat "$scratch/found" >&2
fi
# A file or folder made, renamed, linked or removed, where it succeeded.
if grep -E ' (mkdir|mkdirat|creat|rename|renameat2?|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|mknod|mknodat)\(' "$log" |
    grep -v ' = -1 ' >"$scratch/found"; then
    report "changed the file system:"
    cat "$scratch/found" >&2
fi
if grep -E ' open(at)?\(.*O_CREAT' "$log" | grep -v ' = -1 ' >"$scratch/found"; then
    report "created or opened a file for writing:"
    cat "$scratch/found" >&2
fi
if [ -n "$(ls -A "$scratch/home")" ]; then
    report "wrote into the home folder:"
    find "$scratch/home" >&2
fi
if [ "$fallback_was_there" = no ] && [ -e "$runtime_fallback" ]; then
    report "made a runtime folder of its own: $runtime_fallback"
    rm -rf "$runtime_fallback"
fi
if ! grep -Eq "^$pid +[+]{3} killed by SIGTERM" "$log"; then
    report "did not run until it was ended; the end of its trace:"
    tail -n 20 "$log" >&2
fi

[ "$failed" -eq 0 ] && echo "leaves-nothing: nothing created, nothing started"
exit "$failed"
