#!/bin/bash
# Builds the benchmarks in a release build of their own (build/bench) and
# runs them all, each figure printed beside its baseline from the same run:
#
#   (x) start-up as a user has it, under X11 (the session's X server where
#       one answers, else an Xvfb of the script's own): from exec to the main
#       window mapped and first painted, all nine windows and their pictures
#       created, against a bare Qt Widgets window of the same size showing
#       one label and five buttons: median time and peak resident memory
#       over repeated launches, a breakdown of the program's start-up, and
#       the program on a GNOME desktop (XDG_CURRENT_DESKTOP=GNOME, with
#       Qt's GTK 3 theme installed) against the same without; the same
#       start-up figure on one processor and on two (the launcher and so its
#       children pinned with taskset, the X server not), at
#       QT_SCALE_FACTOR=2 (the program and the bare window both), and with
#       the page cache dropped before every launch where the system allows
#       it (root, and /proc/sys/vm/drop_caches writable); on all processors
#       and at QT_SCALE_FACTOR=2 the launches also go on for 1 s after the
#       first frame, when the processor time of all threads so far and the
#       peak and current resident memory are read, with what that memory
#       holds (ikm30-bench-launch --settle-ms);
#   (x1) the first opening of each window under X11, from the click (the
#       window's showModal() called from the main window's event loop once
#       the main window is painted) to the window mapped and first painted,
#       one window per process, against a bare QDialog of the same size with
#       a label and a button opened from a bare window the same way: on all
#       processors and on one;
#   (a) the same on Qt's offscreen platform against a window without any
#       text (and one with a label, for reference), with the breakdown;
#   (b) the cost of one tick of the scheme window's timer in each motion of
#       the guided run and with no motion, against an empty timer handler:
#       median wall time, and instructions under callgrind where valgrind
#       is installed;
#   (c) the pacing of the scheme's 100 ms timer over 300 ticks, against a
#       bare precise QTimer in a program of its own running at the same time;
#   (d) start-up with every kind of help file (the sample, invalid UTF-8, the
#       largest accepted, none, a FIFO, /dev/zero, /dev/urandom, a 2 GB sparse
#       file, a 10 MB line, a directory, a symlink loop) to the first painted
#       main window or error box: each up within a second, its peak memory
#       within 10 MiB of the sample's.
#
#   bench/run.sh
#
# IKM30_BENCH_RUNS sets the number of launches of each start-up probe
# (default 20) and of each window-opening probe. IKM30_BENCH_CLICK_AFTER=MS
# has the window-opening probes click MS milliseconds after the main window
# is painted (default 300, a student's quickest click; a reference line
# clicks at once). IKM30_BENCH_AGAINST=REV also builds the
# start-up probe of a git revision (a commit, a tag, HEAD~3) and, under X11,
# sets this build's start-up beside that one's, on all processors, on one
# and on two.
# Everything but (x) and (x1) runs on Qt's offscreen platform; all of it
# takes about seven minutes after the build on 15 processors (the cold
# start-up included, whose every launch reads the program from the disk, and
# the launches that go on for a second after their first frame). The output
# is also kept in build/bench/results.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench"
bin="$build/bench"
runs=${IKM30_BENCH_RUNS:-20}
click_after=${IKM30_BENCH_CLICK_AFTER:-300}
# How long after the first frame the settled figures are read.
settle_ms=1000

"$top/tools/setup-debian.sh"
# Only for the figure on a GNOME desktop: the theme Qt would load there. Not
# something the program needs.
if ! dpkg-query -W -f='${Status}' qt6-gtk-platformtheme 2>/dev/null | grep -q "install ok installed"; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends qt6-gtk-platformtheme ||
        echo "qt6-gtk-platformtheme could not be installed: no GNOME figure" >&2
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DIKM30_BUILD_BENCH=ON -DIKM30_BUILD_TESTS=OFF -DIKM30_BUILD_TOOLS=OFF >/dev/null
if ! cmake --build "$build" --target ikm30-bench >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi

# The revision to compare with, built from an export of its tree (no
# worktree left behind) in a folder of its own.
against=${IKM30_BENCH_AGAINST:-}
if [ -n "$against" ]; then
    against_src="$build/against/src"
    against_build="$build/against/build"
    rm -rf "$against_src"
    mkdir -p "$against_src"
    git -C "$top" archive "$against" | tar -x -C "$against_src"
    cmake -S "$against_src" -B "$against_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DIKM30_BUILD_BENCH=ON -DIKM30_BUILD_TESTS=OFF -DIKM30_BUILD_TOOLS=OFF >/dev/null
    if ! cmake --build "$against_build" --target ikm30-bench-startup >"$build/against/build.log" 2>&1; then
        cat "$build/against/build.log" >&2
        exit 1
    fi
fi

scratch=$(mktemp -d)
xserver=""
trap '[ -n "$xserver" ] && kill "$xserver" 2>/dev/null; rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
session_display=${DISPLAY:-}
unset XDG_CURRENT_DESKTOP QT_QPA_PLATFORMTHEME
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES='qt.qpa.*=false'
export XDG_RUNTIME_DIR="$scratch"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export DBUS_SESSION_BUS_ADDRESS=disabled:

# Runs a benchmark, keeping the platform's chatter on standard error out of
# the figures unless the benchmark fails.
quiet() {
    local err
    err=$(mktemp -p "$scratch")
    if ! "$@" 2>"$err"; then
        cat "$err" >&2
        return 1
    fi
}

# Sets `pin` to the command that runs a launch on the processors named
# (`all`: none), and says which they are.
pin_to() {
    if [ "$1" = all ]; then
        pin=()
        echo "    on all $(nproc) processors"
    else
        pin=(taskset -c "$1")
        echo "    on processors $1 (taskset -c $1)"
    fi
}

exec > >(tee "$build/results.txt")

echo "ikm30-decoder benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "  CPU     $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) logical CPUs"
echo "  RAM     $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo "  kernel  $(uname -sr)"
echo "  Qt      $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)," \
    "$(g++ --version | head -n 1), RelWithDebInfo"
echo

# The X server: the session's where a bare window comes up on it, else an
# Xvfb that picks a free display (-noreset: every launch connects anew).
x11=""
if [ -n "$session_display" ] &&
    DISPLAY="$session_display" QT_QPA_PLATFORM=xcb timeout 20 "$bin/ikm30-bench-minimal" >/dev/null 2>&1; then
    x11=$session_display
    x11_what="the session's X server ($x11)"
elif command -v Xvfb >/dev/null; then
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/display" 2>"$scratch/xvfb.log" &
    xserver=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    if [ -s "$scratch/display" ]; then
        x11=":$(head -n 1 "$scratch/display")"
        x11_what="Xvfb $x11, 1280 x 1024 x 24, no window manager"
    fi
fi
if [ -n "$x11" ]; then
    echo "(x) Start-up under X11, exec to the main window mapped and first painted: $runs launches each,"
    echo "    interleaved; $x11_what"
    echo "    on all $(nproc) processors, and $settle_ms ms after the first frame"
    DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet "$bin/ikm30-bench-launch" "$runs" --targets 1.1 1.2 \
        --settle-ms "$settle_ms" --settled-targets 1.2 1.5 \
        -- "ikm30-decoder" "$top/assets" "$bin/ikm30-bench-startup" \
        -- "bare window, label, 5 buttons" "$scratch" "$bin/ikm30-bench-minimal" --buttons \
        -- "bare window, no text (info)" "$scratch" "$bin/ikm30-bench-minimal"
    # A lab's older machines: the launcher is pinned, and its children with
    # it; the X server, a process of its own, is not.
    for cpus in 0 0,1; do
        if [ "$cpus" = 0,1 ] && [ "$(nproc)" -lt 2 ]; then
            echo "    on processors 0,1: this machine has one processor, no figure"
            continue
        fi
        if [ "$cpus" = 0 ]; then
            echo "    on processor 0 (taskset -c 0)"
        else
            echo "    on processors $cpus (taskset -c $cpus)"
        fi
        DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet taskset -c "$cpus" "$bin/ikm30-bench-launch" "$runs" \
            --targets 1.1 1.2 \
            -- "ikm30-decoder" "$top/assets" "$bin/ikm30-bench-startup" \
            -- "bare window, label, 5 buttons" "$scratch" "$bin/ikm30-bench-minimal" --buttons
    done
    # A high-density screen: both at twice the size.
    echo "    at QT_SCALE_FACTOR=2, on all processors, and $settle_ms ms after the first frame"
    DISPLAY=$x11 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 quiet "$bin/ikm30-bench-launch" "$runs" \
        --targets 1.1 1.3 --settle-ms "$settle_ms" --settled-targets 1.4 0 \
        -- "ikm30-decoder" "$top/assets" "$bin/ikm30-bench-startup" \
        -- "bare window, label, 5 buttons" "$scratch" "$bin/ikm30-bench-minimal" --buttons
    # A machine just switched on: every launch reads the program and its
    # libraries from the disk. Dropping the page cache takes root and a
    # /proc/sys that is not read-only (a container's often is).
    if [ "$(id -u)" -ne 0 ]; then
        echo "    cold caches: skipped, dropping the page cache needs root"
    elif ! [ -w /proc/sys/vm/drop_caches ] || ! (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
        echo "    cold caches: skipped, /proc/sys/vm/drop_caches cannot be written here"
    else
        echo "    cold caches (page cache dropped before every launch), on all processors"
        DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet "$bin/ikm30-bench-launch" "$runs" --drop-caches \
            --targets 1.1 1.2 \
            -- "ikm30-decoder" "$top/assets" "$bin/ikm30-bench-startup" \
            -- "bare window, label, 5 buttons" "$scratch" "$bin/ikm30-bench-minimal" --buttons
    fi
    echo

    # Each window against a bare dialog of its client size, in pairs, the
    # click `after` milliseconds after the main window is painted.
    windows=$(cd "$top/assets" && quiet "$bin/ikm30-bench-open" --list)
    openings() {
        opening=()
        while read -r name width height; do
            opening+=(-- "$name ($width x $height)" "$top/assets" "$bin/ikm30-bench-open" --window "$name"
                --after "$1"
                -- "bare dialog $width x $height" "$scratch" "$bin/ikm30-bench-open" --bare "$width" "$height"
                --after "$1")
        done <<<"$windows"
    }
    echo "(x1) First opening of each window under X11, from the click to the window mapped and first"
    echo "     painted (one window per process), against a bare dialog of the same size with a label and"
    echo "     a button: $runs launches each, interleaved; $x11_what"
    echo "     the click $click_after ms after the main window is painted"
    openings "$click_after"
    for cpus in all 0; do
        pin_to "$cpus"
        DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet "${pin[@]}" "$bin/ikm30-bench-launch" "$runs" --each 1.5 \
            --from click "${opening[@]}"
    done
    if [ "$click_after" != 0 ]; then
        echo "     for reference, the click as soon as the main window is painted, before the program"
        echo "     has prepared the windows (no human clicks that soon)"
        openings 0
        pin_to all
        DISPLAY=$x11 QT_QPA_PLATFORM=xcb "$bin/ikm30-bench-launch" "$runs" --each 1.5 \
            --from click "${opening[@]}" 2>/dev/null || true
    fi
    echo
    if [ -n "$against" ]; then
        echo "(x0) This build against $against: $runs launches each, interleaved; $x11_what"
        for cpus in all 0 0,1; do
            pin_to "$cpus"
            DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet "${pin[@]}" "$bin/ikm30-bench-launch" "$runs" --targets 1.0 1.0 \
                -- "this build" "$top/assets" "$bin/ikm30-bench-startup" \
                -- "$against" "$top/assets" "$against_build/bench/ikm30-bench-startup"
        done
        echo
    fi
    if [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platformthemes/libqgtk3.so ] ||
        find /usr/lib -path '*qt6/plugins/platformthemes/libqgtk3.so' 2>/dev/null | grep -q .; then
        echo "(x2) The same on a GNOME desktop (XDG_CURRENT_DESKTOP=GNOME, Qt's GTK 3 theme installed),"
        echo "     against no desktop named: within 10 %"
        DISPLAY=$x11 QT_QPA_PLATFORM=xcb quiet "$bin/ikm30-bench-launch" "$runs" --targets 1.1 1.1 \
            -- "ikm30-decoder, GNOME" "$top/assets" XDG_CURRENT_DESKTOP=GNOME "$bin/ikm30-bench-startup" \
            -- "ikm30-decoder, no desktop" "$top/assets" "$bin/ikm30-bench-startup" \
            -- "asking for GTK 3 (info)" "$top/assets" XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3 \
            "$bin/ikm30-bench-startup"
    else
        echo "(x2) Qt's GTK 3 theme is not installed: no GNOME figure"
    fi
    echo
else
    echo "(x) No X server and no Xvfb: no figure under X11"
    echo
fi

echo "(a) Start-up to the first painted main window: $runs launches each, interleaved, offscreen"
quiet "$bin/ikm30-bench-launch" "$runs" --targets 2.5 1.5 \
    -- "ikm30-decoder" "$top/assets" "$bin/ikm30-bench-startup" \
    -- "minimal Qt window" "$scratch" "$bin/ikm30-bench-minimal" \
    -- "minimal + one label (info)" "$scratch" "$bin/ikm30-bench-minimal" --label
echo

echo "(b) One tick of the scheme timer (TShem::Timer1Timer via Timer1->fire()), window shown,"
echo "    20 runs of the guided run, both polarities; handler alone, and with the repaint it causes"
quiet "$bin/ikm30-bench-tick" --runs 20
echo
if command -v valgrind >/dev/null; then
    cg="$scratch/callgrind"
    mkdir -p "$cg"
    if "$bin/ikm30-bench-tick" --has-client-requests; then
        # One process: only the fired ticks are collected, and each motion's
        # ticks end in a dump named after it.
        quiet valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
            --callgrind-out-file="$cg/out" "$bin/ikm30-bench-tick" --callgrind --runs 2 >"$cg/ticks"
    else
        # Without callgrind's header: one process per motion, collecting the
        # measured ticks by the function they go through.
        for m in receiving expanding forming outputting none baseline; do
            quiet valgrind --tool=callgrind --toggle-collect=measuredTick \
                --callgrind-out-file="$cg/out.$m" "$bin/ikm30-bench-tick" --callgrind --only "$m" --runs 2 |
                grep "^callgrind-ticks $m " >>"$cg/ticks"
            sed -i "1a desc: Trigger: Client Request: $m" "$cg/out.$m"
        done
    fi
    echo "    instructions per tick under callgrind (2 runs):"
    awk '
        FNR == 1 { name = "" }
        /^callgrind-ticks / { ticks[$2] = $3; next }
        /^desc: Trigger: Client Request: / { name = $5 }
        /^summary: / && name != "" { ir[name] += $2 }
        END {
            split("receiving expanding forming outputting none baseline", order, " ")
            for (i = 1; i <= 6; ++i) {
                m = order[i]
                if (ticks[m] > 0)
                    printf "      %-11s %10.0f instructions\n", m, ir[m] / ticks[m]
            }
        }' "$cg/ticks" "$cg"/out.*
else
    echo "    valgrind is not installed: no instruction counts"
fi
echo

echo "(c) Pacing of the 100 ms scheme timer (precise), 300 ticks, real time"
quiet "$bin/ikm30-bench-timer" --ticks 300 >"$scratch/timer" &
scheme=$!
quiet "$bin/ikm30-bench-timer" --ticks 300 --baseline >"$scratch/timer-baseline"
wait "$scheme"
cat "$scratch/timer" "$scratch/timer-baseline"
echo

# Every help file a teacher (or a student) could leave in the program's
# folder, each in a folder of its own.
odd="$scratch/help-files"
mkdir -p "$odd"
case_dir() {
    mkdir -p "$odd/$1"
    echo "$odd/$1"
}
cp "$top/assets/data001.txt" "$(case_dir sample)/"
utf8=$(case_dir invalid-utf-8)
iconv -f WINDOWS-1251 -t UTF-8 "$top/assets/data001.txt" >"$utf8/data001.txt"
printf '\377' >>"$utf8/data001.txt"
largest=$(case_dir largest-accepted)
while [ "$(stat -c %s "$largest/data001.txt" 2>/dev/null || echo 0)" -lt 262144 ]; do
    cat "$top/assets/data001.txt" >>"$largest/data001.txt"
done
truncate -s 262144 "$largest/data001.txt"
mkdir "$(case_dir missing)/.keep"
mkfifo "$(case_dir fifo)/data001.txt"
ln -s /dev/zero "$(case_dir dev-zero)/data001.txt"
ln -s /dev/urandom "$(case_dir dev-urandom)/data001.txt"
truncate -s 2G "$(case_dir sparse-2-gb)/data001.txt"
head -c 10485760 /dev/zero | tr '\0' 'a' >"$(case_dir one-10-mb-line)/data001.txt"
mkdir "$(case_dir directory)/data001.txt"
ln -s data001.txt "$(case_dir symlink-loop)/data001.txt"
probes=()
for name in sample invalid-utf-8 largest-accepted missing fifo dev-zero dev-urandom sparse-2-gb \
    one-10-mb-line directory symlink-loop; do
    probes+=(-- "$name" "$odd/$name" "$bin/ikm30-bench-startup")
done
echo "(d) Start-up with each kind of help file, to the first painted main window or error box:"
echo "    $runs launches each, interleaved, offscreen"
quiet "$bin/ikm30-bench-launch" "$runs" --within 1000 10 "${probes[@]}"
