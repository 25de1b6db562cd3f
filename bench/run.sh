#!/bin/bash
# Builds the benchmarks in a release build of their own (build/bench) and
# runs them all, each figure printed beside its baseline from the same run:
#
#   (a) start-up of the program to its first painted main window, all nine
#       windows and their pictures created, against a minimal Qt Widgets
#       program showing one window of the main window's size: median time
#       and peak resident memory over repeated launches;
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
# (default 20). Everything runs on Qt's offscreen platform and takes about a
# minute after the build. The output is also kept in build/bench/results.txt.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench"
bin="$build/bench"
runs=${IKM30_BENCH_RUNS:-20}

"$top/tools/setup-debian.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DIKM30_BUILD_BENCH=ON -DIKM30_BUILD_TESTS=OFF -DIKM30_BUILD_TOOLS=OFF >/dev/null
if ! cmake --build "$build" --target ikm30-bench >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 700 "$scratch"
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

exec > >(tee "$build/results.txt")

echo "ikm30-decoder benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "  CPU     $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) logical CPUs"
echo "  RAM     $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo "  kernel  $(uname -sr)"
echo "  Qt      $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo unknown)," \
    "$(g++ --version | head -n 1), RelWithDebInfo"
echo

echo "(a) Start-up to the first painted main window: $runs launches each, interleaved, offscreen"
quiet "$bin/ikm30-bench-launch" "$runs" \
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
