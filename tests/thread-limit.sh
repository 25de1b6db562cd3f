#!/bin/sh
# Starts the program as an ordinary user under limits, on an X server of its
# own, and has it paint its main window, paint every other window with its
# pictures (the paints that split a large fill over Qt's own pool of
# threads), close the main window and exit with status 0, doing on the GUI
# thread whatever a thread it could not have would have done:
#
#   - under a limit on the processes and threads the user may run (prlimit
#     --nproc), from the tightest at which a bare Qt window comes up to 8,
#     first with nothing else of the user's running, then with two idle
#     processes of the user's counted in the limit, as for a user who has
#     other things running: the program has the same threads to itself
#     either way;
#   - under limits on its address space (prlimit --as) from 150 MB to
#     600 MB, at each where a bare Qt window of the main window's size
#     comes up, paints and closes. (In 100 MB a bare window still comes up;
#     the program, with its nine windows, fonts and the debug build's code,
#     needs about 107 MB, and runs out of memory as it makes them.)
#
# Every start must also end promptly once the main window is closed: the
# probe prints the time it closes it, and the process must be gone 2.5 s
# later (a normal exit takes a small fraction of that; a worker that is
# waited for takes seconds). Several runs of each, as a thread that cannot
# be made at one start may be had at the next.
#
# The limit on processes counts every process of the user's on the machine,
# so the user is one of the test's own: a numeric uid and gid, drawn at
# random, that no account, group or subordinate range names and that no
# process has, looked at in /proc before it is taken and counted with ps
# before every start.
#
#   thread-limit.sh PROBE ASSETS_DIR
#
# Exits 77 (skipped) unless run as root (to start as another user) with
# Xvfb, prlimit, setpriv and ps at hand.
set -eu
probe=$1
assets=$2
. "$(dirname "$0")/own-display.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "thread-limit: needs root to start the program as another user; skipped"
    exit 77
fi
for tool in Xvfb prlimit setpriv ps; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "thread-limit: $tool is not installed; skipped"
        exit 77
    fi
done

# How long after closing its main window a start may take to end, in
# hundredths of a second.
exit_bound=250

scratch=$(mktemp -d)
xserver=""
idle=""
runner=""
# Each step on its own: what has ended already must not keep the rest
# from being cleared away.
cleanup() {
    set +e
    for p in $idle $runner; do kill -KILL "$p" 2>/dev/null; done
    [ -s "$scratch/pid" ] && kill -KILL "$(cat "$scratch/pid")" 2>/dev/null
    [ -n "$xserver" ] && kill "$xserver" 2>/dev/null && wait "$xserver"
    rm -rf "$scratch"
}
trap cleanup EXIT
# Ended by a signal, it still clears away what it started.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Whether any process has $1 among its real, effective, saved or file
# system user or group ids.
id_in_use() {
    # A process that ends while it is read is simply not there.
    cat /proc/[0-9]*/status 2>/dev/null |
        awk -v id="$1" '/^(Uid|Gid):/ { for (i = 2; i <= NF; i++) if ($i == id) found = 1 } END { exit !found }'
}

# Whether a subordinate id range of /etc/subuid or /etc/subgid holds $1.
in_subordinate_range() {
    for ranges in /etc/subuid /etc/subgid; do
        [ -r "$ranges" ] || continue
        awk -F: -v id="$1" '$2 <= id && id < $2 + $3 { found = 1 } END { exit !found }' "$ranges" && return 0
    done
    return 1
}

user=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    candidate=$(($(od -An -N4 -tu4 /dev/urandom | tr -d ' ') % 1000000000 + 1000000000))
    if ! getent passwd "$candidate" >/dev/null && ! getent group "$candidate" >/dev/null &&
        ! in_subordinate_range "$candidate" && ! id_in_use "$candidate"; then
        user=$candidate
        break
    fi
done
if [ -z "$user" ]; then
    echo "thread-limit: found no user id that nothing uses" >&2
    exit 1
fi

start_own_display thread-limit "$scratch"
# The user's own copy of the probe and of the help text, in a folder the
# user can reach whatever the build tree's permissions, and a runtime
# folder of the user's own.
chmod 755 "$scratch"
mkdir "$scratch/run" "$scratch/run/runtime"
cp "$probe" "$scratch/run/probe"
cp "$assets/data001.txt" "$scratch/run/"
chmod -R a+rX "$scratch/run"
chown "$user:$user" "$scratch/run/runtime"
chmod 0700 "$scratch/run/runtime"

# The tasks (processes and threads) the user runs, as the limit counts
# them: by real user id.
tasks_of_user() {
    ps -L -o lwp= -U "$user" | wc -l
}

# Waits until the user runs exactly $1 tasks (what was killed a moment ago
# may not be gone yet); fails the test if that does not come.
settle() {
    waited=0
    while [ "$(tasks_of_user)" -ne "$1" ]; do
        waited=$((waited + 1))
        if [ "$waited" -gt 300 ]; then
            echo "thread-limit: user $user runs tasks the test did not start:" >&2
            ps -L -o pid,lwp,args -U "$user" >&2 || true
            exit 1
        fi
        sleep 0.1
    done
}

# The idle processes of the user's that run beside the program: $1 of them.
others=0
keep_others() {
    for p in $idle; do kill -KILL "$p" 2>/dev/null || true; done
    for p in $idle; do wait "$p" 2>/dev/null || true; done
    idle=""
    settle 0
    n=0
    while [ "$n" -lt "$1" ]; do
        setpriv --reuid="$user" --regid="$user" --clear-groups sleep 100000 </dev/null >/dev/null 2>&1 &
        idle="$idle $!"
        n=$((n + 1))
    done
    others=$1
    settle "$others"
}

now() {
    read -r up rest </proc/uptime
    # Seconds with two decimals, as hundredths.
    echo $((${up%.*} * 100 + 1${up#*.} - 100))
}

# One start as the test's user, given $1 seconds to close its main window,
# with prlimit's option $2 (the limit on processes given as the program's
# own share: the idle processes are added to it) and the probe's arguments
# after it. Leaves in $outcome an empty string where the probe closed its
# main window and ended with status 0 within the bounds, else what went
# wrong; what it wrote is in $scratch/out.
start() {
    come_up_bound=$(($1 * 100))
    prlimit_option=$2
    shift 2
    case $prlimit_option in
    --nproc=*) prlimit_option=--nproc=$((${prlimit_option#--nproc=} + others)) ;;
    esac
    settle "$others"
    rm -f "$scratch/out" "$scratch/ended"
    (
        cd "$scratch/run"
        env -i PATH=/usr/bin:/bin DISPLAY="$display" HOME="$scratch/run" LANG=C.UTF-8 \
            XDG_RUNTIME_DIR="$scratch/run/runtime" TMPDIR="$scratch/run/runtime" \
            DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb \
            ASAN_OPTIONS="detect_leaks=0:strict_string_checks=0" \
            setpriv --reuid="$user" --regid="$user" --clear-groups \
            prlimit "$prlimit_option" ./probe "$@" >"$scratch/out" 2>&1 &
        echo $! >"$scratch/pid"
        status=0
        wait $! || status=$?
        # Gone, and its number free for another process.
        rm -f "$scratch/pid"
        echo "$(now) $status" >"$scratch/ended.new"
        mv "$scratch/ended.new" "$scratch/ended"
    ) 2>/dev/null &
    runner=$!
    began=$(now)
    closing=""
    hung=""
    # Qt itself waits for ever for a thread of its own that could not be
    # made, so a start that does not close its main window in time has
    # hung; one that closed it and is still there after the bound has too.
    # Either is ended there and then.
    until [ -e "$scratch/ended" ]; do
        [ -n "$closing" ] || closing=$(sed -n 's/^closing \([0-9]*\)$/\1/p' "$scratch/out" 2>/dev/null)
        t=$(now)
        if { [ -n "$closing" ] && [ "$t" -gt $((closing / 10000000 + exit_bound)) ]; } ||
            { [ -z "$closing" ] && [ "$t" -gt $((began + come_up_bound)) ]; }; then
            hung=yes
            if [ -s "$scratch/pid" ]; then
                kill -KILL "$(cat "$scratch/pid")" 2>/dev/null || true
            fi
        fi
        sleep 0.05
    done
    wait "$runner" || true
    runner=""
    read -r ended status <"$scratch/ended"
    [ -n "$closing" ] || closing=$(sed -n 's/^closing \([0-9]*\)$/\1/p' "$scratch/out")
    if [ -z "$closing" ]; then
        if [ -n "$hung" ]; then
            outcome="it did not close its main window within $((come_up_bound / 100)) s"
        else
            outcome="it ended with status $status before it closed its main window"
        fi
    elif [ "$((ended - closing / 10000000))" -gt "$exit_bound" ]; then
        outcome="it had not ended $((exit_bound / 100)).$((exit_bound % 100 / 10)) s after closing its main window"
    elif [ "$status" -ne 0 ]; then
        outcome="it ended with status $status"
    else
        outcome=""
    fi
}

failed=0
# Says what went wrong, with the first lines the probe wrote (a painter
# that could not begin writes one line for every call made on it).
fail() {
    echo "thread-limit: $1:" >&2
    grep -v '^closing ' "$scratch/out" >"$scratch/said" || true
    head -n 20 "$scratch/said" >&2
    lines=$(wc -l <"$scratch/said")
    [ "$lines" -le 20 ] || echo "... and $((lines - 20)) lines more" >&2
    failed=1
}

# The tightest limit at which a bare window comes up, found from above, so
# that only the first limit too tight waits out its time.
keep_others 0
start 120 --nproc=32 --bare
if [ -n "$outcome" ]; then
    fail "a bare Qt window did not come up and end well as user $user with 32 threads: $outcome"
    exit 1
fi
bare=32
while [ "$bare" -gt 1 ]; do
    start 30 --nproc=$((bare - 1)) --bare
    [ -z "$outcome" ] || break
    bare=$((bare - 1))
done
top=8
[ "$top" -ge "$bare" ] || top=$bare
echo "thread-limit: as user $user, a bare Qt window comes up with $bare threads; the program is run up to $top"

for with in 0 2; do
    keep_others "$with"
    for limit in $(seq "$bare" "$top"); do
        for run in 1 2 3; do
            start 60 --nproc="$limit"
            if [ -n "$outcome" ]; then
                fail "with at most $limit threads of its own and $with other processes of the user's, run $run: $outcome"
                # A fault at one limit is one failure: the runs left would
                # only wait out the same bounds again.
                break
            fi
        done
    done
done
keep_others 0

as_rows=0
for megabytes in 150 200 250 300 350 400 450 500 550 600; do
    start 60 --as=$((megabytes * 1024 * 1024)) --bare
    if [ -n "$outcome" ]; then
        echo "thread-limit: a bare Qt window does not come up in $megabytes MB of address space ($outcome); left out"
        continue
    fi
    as_rows=$((as_rows + 1))
    for run in 1 2 3; do
        start 60 --as=$((megabytes * 1024 * 1024))
        if [ -n "$outcome" ]; then
            fail "in $megabytes MB of address space, run $run: $outcome"
            break
        fi
    done
done
[ "$as_rows" -gt 0 ] || echo "thread-limit: a bare Qt window came up under none of the address-space limits"

[ "$failed" -eq 0 ] && echo "thread-limit: the program came up and ended well at every limit"
exit "$failed"
