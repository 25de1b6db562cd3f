#!/bin/sh
# Sets up, builds and starts the program. The program reads its help text,
# data001.txt, from the current directory, so it starts from assets/.
#
# Only the program is built, not the test suites and tools that the release
# build also holds: it is the release preset's own build folder with its
# cache as the preset makes it, and a build of one target, so a developer's
# build/release stays as it was (a later full build there builds the rest)
# and nothing here turns the tests off for them.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release --target ikm30-decoder
cd "$top/assets"
exec "$top/build/release/src/ikm30-decoder"
