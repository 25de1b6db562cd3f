#!/bin/sh
# Sets up, builds and runs every test on Qt's offscreen platform, first in
# the debug build, then in the sanitizer build.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
# The same suites again under the address, leak and undefined-behaviour
# sanitizers.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
