#!/bin/sh
# Runs clang-tidy (checks in .clang-tidy) over our own sources in a build's
# compilation database; fails on any finding.
#
#   tools/tidy.sh             sets up, configures and builds the dev preset,
#                             then checks build/dev
#   tools/tidy.sh BUILD_DIR   checks BUILD_DIR as it is, already configured
#                             and built (tools/check.sh passes its CI build,
#                             so that the check costs no second configure or
#                             build of another configuration)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
    build=$(cd "$1" && pwd)
else
    cd "$top"
    "$top/tools/setup-debian.sh"
    cmake --preset dev >/dev/null
    # The generated moc files must exist before their sources are checked.
    cmake --build --preset dev
    build=$top/build/dev
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: no compile_commands.json in $build; configure and build it first" >&2
    exit 2
fi
# -Wno-error: a CI build compiles with -Werror, which would turn clang's own
# warnings into failures here. Compiler warnings are the compiler's to report
# (g++ in the builds); this looks for what the checks in .clang-tidy find.
# The layer probes under tests/layers/ are meant not to compile: left out.
run-clang-tidy -p "$build" -extra-arg=-Wno-error -quiet -j "$(nproc)" "^$top/(src|tools)/|^$top/tests/[^/]*\.cpp$"
