#!/bin/sh
# Sets up, checks the formatting, builds and runs every test on Qt's
# offscreen platform, first in the debug build, then in the sanitizer build;
# clang-tidy looks at the debug build in between.
#
# The builds are the ci-dev and ci-asan presets: dev (with the benchmarks) and asan with
# IKM30_WERROR on, each in a folder of its own (build/ci-dev, build/ci-asan).
# A folder of their own rather than -D IKM30_WERROR=ON on the dev and asan
# presets: the option would then stay in build/dev's and build/asan's cache,
# and a developer who wants warnings not to be fatal while editing would have
# to switch it off again, each switch rebuilding everything.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
# Only tracked files are checked, so this needs a git checkout.
if command -v clang-format >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    tools/format-check.sh
else
    echo "check: clang-format or a git checkout missing; formatting not checked" >&2
fi
cmake --preset ci-dev
cmake --build --preset ci-dev
ctest --preset ci-dev
# clang-tidy reads the compilation database and the moc files of the build
# just made.
if command -v run-clang-tidy >/dev/null 2>&1; then
    tools/tidy.sh build/ci-dev
else
    echo "check: run-clang-tidy missing; clang-tidy not run" >&2
fi
# The same suites again under the address, leak and undefined-behaviour
# sanitizers.
cmake --preset ci-asan
cmake --build --preset ci-asan
ctest --preset ci-asan
