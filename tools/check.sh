#!/bin/sh
# Sets up, builds and runs every test on Qt's offscreen platform.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
