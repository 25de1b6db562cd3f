#!/bin/sh
# Sets up, builds and starts the program. The program reads its help text,
# data001.txt, from the current directory, so it starts from assets/.
# Only the program is built, not the test suites and tools that the release
# build also holds.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build-release.sh" ikm30-decoder
cd "$top/assets"
exec "$top/build/release/src/ikm30-decoder"
