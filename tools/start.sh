#!/bin/sh
# Sets up, builds and starts the program. The program reads its help text,
# data001.txt, from the current directory, so it starts from assets/.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release
cd "$top/assets"
exec "$top/build/release/src/ikm30-decoder"
