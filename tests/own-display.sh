# Sourced by the tests that run the program on an X server: starts an Xvfb
# of the test's own in the background and sets `xserver` to its process and
# `display` to its name. Xvfb picks a display that no other server uses and
# names it (-displayfd), so tests running at the same time never share one.
# Exits 1, with Xvfb's own words, where it does not come up within half a
# minute.
# Further arguments go to Xvfb in place of its screen (-screen 0
# 1280x1024x24); SCRATCH_DIR keeps one server's files at a time.
#   start_own_display NAME SCRATCH_DIR [XVFB_ARGUMENTS...]
start_own_display() {
    own_name=$1
    own_files=$2
    shift 2
    [ $# -gt 0 ] || set -- -screen 0 1280x1024x24
    # What an earlier server of the same folder wrote is gone before this
    # one starts: read while the new one's file is being made, it would
    # name the old display.
    rm -f "$own_files/display"
    Xvfb -displayfd 1 "$@" -nolisten tcp >"$own_files/display" 2>"$own_files/xvfb.log" &
    xserver=$!
    waited=0
    until [ -s "$own_files/display" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge 300 ] || ! kill -0 "$xserver" 2>/dev/null; then
            echo "$own_name: Xvfb did not start:" >&2
            cat "$own_files/xvfb.log" >&2
            exit 1
        fi
    done
    display=":$(head -n 1 "$own_files/display")"
}
