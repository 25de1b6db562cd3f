#!/bin/sh
# Renders every window, each stage of the value window and of the scheme's
# guided run to docs/screenshots/ (Qt's offscreen platform, no display
# needed). The README's pictures are these files.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup-debian.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release --target ikm30-screenshots
rm -f docs/screenshots/*.png
build/release/tools/screenshots/ikm30-screenshots assets docs/screenshots
