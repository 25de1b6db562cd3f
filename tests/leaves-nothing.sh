#!/bin/sh
# Starts the program under strace -f where the session gives it no session
# bus and no runtime folder it can use, on an X server of its own (Xvfb),
# lets it come up, ends it, and fails if the program or anything it started
# created, renamed or removed a file, or started another process: a bus
# daemon launched for it, say, which would outlive it, or a runtime folder
# left in /tmp or the current folder. The runtime folder (XDG_RUNTIME_DIR)
# is, one start each: not set, a file, a relative path, another user's
# folder (where the test runs as root, or /root is another user's), a
# folder open to all (0777), a folder that is missing.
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
runtime_fallback="${TMPDIR:-/tmp}/runtime-$(id -un)"
fallback_was_there=no
[ -e "$runtime_fallback" ] && fallback_was_there=yes

# The program's own start: from its folder, as a user whose home holds
# nothing yet. The display is Xvfb's, so the window system, the desktop
# services and the accessibility bridge are all the ones a desktop session
# has. The sanitizer build's leak check would run at exit under ptrace,
# which it cannot; it has its own tests.
start_own_display leaves-nothing "$scratch"

failed=0
report() {
    echo "leaves-nothing ($case): $1" >&2
    failed=1
}

# Starts the program with XDG_RUNTIME_DIR as given (unset where the second
# argument is "-"), ends it once it is up and checks what it left.
run_case() {
    case=$1
    runtime=$2
    log="$scratch/strace-$case.log"
    if [ "$runtime" = - ]; then
        unset_runtime="-u XDG_RUNTIME_DIR"
        set_runtime=""
    else
        unset_runtime=""
        set_runtime="XDG_RUNTIME_DIR=$runtime"
    fi
    # In the sanitizer build: leaks are not this test's business, and the X11
    # keyboard library copies the keymap's names with strndup from buffers
    # that hold exactly the bytes asked for; strict string checks report that
    # as an overflow (a known false report), so they are off for this run.
    # shellcheck disable=SC2086
    (cd "$scratch/run" &&
        exec env -u DBUS_SESSION_BUS_ADDRESS $unset_runtime -u QT_QPA_PLATFORM -u SESSION_MANAGER -u WAYLAND_DISPLAY \
            $set_runtime DISPLAY="$display" HOME="$scratch/home" \
            ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0" \
            strace -f -qq -o "$log" -e trace=%file,%process "$program") &
    runner=$!

    # Up once it has read its help text (the last step of creating its
    # windows) and has had a moment to show the main window and settle in its
    # event loop. The sanitizer build on a busy machine takes a while.
    waited=0
    until grep -q 'data001\.txt' "$log" 2>/dev/null; do
        sleep 0.2
        waited=$((waited + 1))
        if [ "$waited" -ge 600 ] || ! kill -0 "$runner" 2>/dev/null; then
            report "the program did not come up within two minutes; the end of its trace:"
            tail -n 20 "$log" >&2
            kill "$runner" 2>/dev/null || true
            return
        fi
    done
    sleep 2
    pid=$(awk 'NR == 1 { print $1 }' "$log")
    kill -TERM "$pid"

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
        rm -rf "$scratch/home" && mkdir "$scratch/home"
    fi
    if [ "$(ls -A "$scratch/run")" != data001.txt ]; then
        report "wrote into the folder it started from:"
        ls -A "$scratch/run" >&2
        find "$scratch/run" -mindepth 1 -maxdepth 1 ! -name data001.txt -exec rm -rf {} +
    fi
    if [ "$fallback_was_there" = no ] && [ -e "$runtime_fallback" ]; then
        report "made a runtime folder of its own: $runtime_fallback"
        rm -rf "$runtime_fallback"
    fi
    if ! grep -Eq "^$pid +[+]{3} killed by SIGTERM" "$log"; then
        report "did not run until it was ended; the end of its trace:"
        tail -n 20 "$log" >&2
    fi
}

run_case "not set" -
: >"$scratch/a-file"
run_case "a file" "$scratch/a-file"
run_case "relative" runtime
mkdir -m 0777 "$scratch/open"
chmod 0777 "$scratch/open"
run_case "open to all" "$scratch/open"
run_case "missing" "$scratch/missing"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 0700 "$scratch/others"
    chown 65534:65534 "$scratch/others"
    run_case "another user's" "$scratch/others"
elif [ -d /root ] && [ "$(stat -c %u /root)" -eq 0 ]; then
    run_case "another user's" /root
else
    echo "leaves-nothing: no other user's folder at hand; that case is left out"
fi

[ "$failed" -eq 0 ] && echo "leaves-nothing: nothing created, nothing started"
exit "$failed"
