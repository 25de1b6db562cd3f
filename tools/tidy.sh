#!/bin/sh
# Runs clang-tidy (checks in .clang-tidy) over our own sources in the dev
# build's compilation database; fails on any finding.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/tools/setup-debian.sh"
if ! command -v run-clang-tidy >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then sudo=; else sudo=sudo; fi
    $sudo apt-get install -y --no-install-recommends clang-tidy
fi
cmake --preset dev >/dev/null
# The generated moc files must exist before their sources are checked.
cmake --build --preset dev
run-clang-tidy -p build/dev -quiet -j "$(nproc)" "^$top/(src|tests|tools)/"
