#!/bin/sh
# Builds the libFuzzer targets, with address and undefined-behaviour
# sanitizers, and runs each for a bounded time from a seed corpus made here:
# the decoding model (combination check and sample derivation), the reading
# of the help file's bytes as text, and the help window's memo loaded with
# the text so read (its lines, their count and what it shows; the properties
# each target checks are listed at the top of its source).
#
#   fuzz/run.sh [SECONDS] [LIBFUZZER-OPTIONS...]
#
# SECONDS (each target's) defaults to 60. Further options go to libFuzzer; the run ends at
# whichever limit comes first, e.g. a million inputs:
#
#   fuzz/run.sh 600 -runs=1000000
#
# The first two targets are compiled here directly. The memo needs the form
# library, and so moc: it is a CMake target (-DIKM30_BUILD_FUZZ=ON), built
# with clang in a build of its own, build/fuzz-memo, where every source is
# compiled with -fsanitize=fuzzer-no-link,address,undefined. Everything else
# goes to build/fuzz/: the other two binaries, the corpora (made anew on
# every run) and, should a property break, the crashing input.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)

seconds=${1:-60}
[ $# -gt 0 ] && shift
case $seconds in
'' | *[!0-9]*)
    echo "usage: fuzz/run.sh [SECONDS] [LIBFUZZER-OPTIONS...]" >&2
    exit 2
    ;;
esac

# libFuzzer comes with clang's runtime libraries.
missing=""
for p in clang-14 libclang-rt-14-dev pkg-config qt6-base-dev cmake ninja-build; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    # shellcheck disable=SC2086
    $sudo apt-get install -y -q --no-install-recommends $missing
fi

out="$top/build/fuzz"
mkdir -p "$out"
# The model is standard C++ only: its sources and the target are all it takes.
clang++-14 -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast \
    -I"$top/src" "$top"/src/model/*.cpp "$top/fuzz/FuzzModel.cpp" -o "$out/fuzz-model"
# The help text's reading, on Qt Core (built by Debian's compiler; only our
# own code is instrumented).
# shellcheck disable=SC2046
clang++-14 -std=c++20 -g -O1 -fno-omit-frame-pointer -fPIC \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast \
    -I"$top/src" $(pkg-config --cflags Qt6Core) "$top/src/app/HelpText.cpp" "$top/fuzz/FuzzHelpText.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/fuzz-help-text"
# The memo, with the form library under the same instrumentation; Qt itself
# is Debian's build. Only the target is built, none of the program.
memo_build="$top/build/fuzz-memo"
cmake -S "$top" -B "$memo_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DIKM30_BUILD_FUZZ=ON -DIKM30_BUILD_TESTS=OFF -DIKM30_BUILD_TOOLS=OFF >"$out/memo-configure.log" ||
    {
        cat "$out/memo-configure.log" >&2
        exit 1
    }
cmake --build "$memo_build" --target ikm30-fuzz-memo

# Seeds: every combination, the worked examples of the check with their
# spaces, tabs and control characters, and the same in the 32-bit mode
# (first byte 0xFF, then one little-endian group per code point).
corpus="$out/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
i=0
while [ $i -lt 256 ]; do
    word="" v=$i k=0
    while [ $k -lt 8 ]; do
        word="$((v % 2))$word"
        v=$((v / 2))
        k=$((k + 1))
    done
    printf '%s' "$word" >"$corpus/combination-$word"
    i=$((i + 1))
done
# An octal escape is never followed by a digit here: shells differ in how
# many digits they take.
n=0
seed() {
    n=$((n + 1))
    # shellcheck disable=SC2059
    printf "$@" >"$corpus/example-$n"
}
# The 32-bit form of a text: one group per character (ASCII only).
groups() {
    printf '\377'
    text=$1
    while [ -n "$text" ]; do
        rest=${text#?}
        printf '%s\000\000\000' "${text%"$rest"}"
        text=$rest
    done
}
seed '  %s ' 11011000
seed '\t%s\n' 00001111
seed '\r\n%s\t\t' 11111111
seed '\000%s\037' 10100001
seed '\177%s' 01110101
seed '%s' 1101100
seed '%s' 110110001
seed ''
seed '   '
seed '%s' 1101100a
seed '%s' '1101 100'
seed '%s' '1101 1000'
seed 'abc'
seed '%s\320\266' 1101100
seed '\302\240%s' 11011000
seed '\357\273\277%s' 11011000
seed '%s\377' 1101100
groups 11011000 >"$corpus/groups-1"
groups ' 00001111 ' >"$corpus/groups-2"
{
    groups 1100000
    printf '\377\377\377\377'
} >"$corpus/groups-3"

cd "$out"
echo "Fuzzing the model for at most $seconds s ($(find "$corpus" -type f | wc -l) seeds)."
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./fuzz-model \
    -max_total_time="$seconds" -dict="$top/fuzz/model.dict" -artifact_prefix="$out/" \
    -print_final_stats=1 "$@" "$corpus"
echo "No finding in the model."

# The help text: the shipped file, its UTF-8 form, and a few byte soups.
text_corpus="$out/corpus-help-text"
rm -rf "$text_corpus"
mkdir -p "$text_corpus"
cp "$top/assets/data001.txt" "$text_corpus/shipped"
iconv -f WINDOWS-1251 -t UTF-8 "$top/assets/data001.txt" >"$text_corpus/shipped-utf-8" 2>/dev/null || true
printf '\357\273\277\320\237\321\200\320\270\320\262\320\265\321\202\r\n' >"$text_corpus/bom"
printf '\320\237\377\321\200\300\257\355\240\200\364\220\200\200' >"$text_corpus/stray"
printf '\r\n\r\r\n\n' >"$text_corpus/line-ends"
echo "Fuzzing the help text's reading for at most $seconds s."
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./fuzz-help-text \
    -max_total_time="$seconds" -artifact_prefix="$out/help-text-" -print_final_stats=1 "$@" "$text_corpus"
echo "No finding in the help text's reading."

# The memo: the help text's seeds, the line ends one by one and together,
# and, in UTF-8 behind a byte-order mark, the characters Qt's text document
# breaks lines at or keeps apart from the rest. An input is at most 8 KiB,
# twice the shipped file: what goes wrong with a line does so in a short
# text too, and a longer one only slows the search down.
memo_corpus="$out/corpus-memo"
rm -rf "$memo_corpus"
mkdir -p "$memo_corpus"
cp "$text_corpus"/* "$memo_corpus/"
m=0
memo_seed() {
    m=$((m + 1))
    # shellcheck disable=SC2059
    printf "$@" >"$memo_corpus/memo-$m"
}
bom='\357\273\277'
memo_seed 'a\n\nb c'
memo_seed 'a\r\n\r\nb c\r\n'
memo_seed 'a\r\rb c\r'
memo_seed '\r\n'
memo_seed '\n'
memo_seed '\r'
memo_seed 'a\r\n\r\n'
memo_seed "$bom"'a\342\200\250b\342\200\250'
memo_seed "$bom"'a\342\200\251\342\200\251b\342\200\251'
memo_seed "$bom"'\357\267\220a\357\267\221\r\n'
memo_seed "$bom"'\000a\013\014\302\205\302\240\357\277\274\r\n\000'
memo_seed "$bom"'\320\237\342\200\256\314\201\360\237\230\200\r\n'
memo_seed '%02000d\r\n' 0
echo "Fuzzing the memo for at most $seconds s."
# Leaks are looked for once, at the end, rather than after every input: each
# look scans Qt's whole heap, and fontconfig's own leaks (memo.supp) would
# set one off on every new script, at a fifth of the speed.
QT_LOGGING_RULES='qt.qpa.*=false' LSAN_OPTIONS="suppressions=$top/fuzz/memo.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$memo_build/fuzz/ikm30-fuzz-memo" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -detect_leaks=0 -dict="$top/fuzz/memo.dict" \
    -artifact_prefix="$out/memo-" -print_final_stats=1 "$@" "$memo_corpus"
echo "No finding in the memo."
