#!/bin/sh
# Sets up and builds one target of the release preset:
#
#   tools/build-release.sh TARGET
#
# It is the release preset's own build folder with its cache as the preset
# makes it, and a build of that one target, so a developer's build/release
# stays as it was (a later full build there builds the rest) and nothing
# here turns the tests off for them.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release --target "$1"
