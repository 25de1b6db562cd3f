#!/bin/sh
# Renders every window, each stage of the value window and of the scheme's
# guided run to docs/screenshots/ (Qt's offscreen platform, no display
# needed). The README's pictures are these files.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build-release.sh" ikm30-screenshots
cd "$top"
rm -f docs/screenshots/*.png
build/release/tools/screenshots/ikm30-screenshots assets docs/screenshots
