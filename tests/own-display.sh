# Sourced by the tests that run the program on an X server: starts an Xvfb
# of the test's own in the background and sets `xserver` to its process and
# `display` to its name. Xvfb picks a display that no other server uses and
# names it (-displayfd), so tests running at the same time never share one.
# Exits 1, with Xvfb's own words, where it does not come up within half a
# minute.
#   start_own_display NAME SCRATCH_DIR
start_own_display() {
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$2/display" 2>"$2/xvfb.log" &
    xserver=$!
    waited=0
    until [ -s "$2/display" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge 300 ] || ! kill -0 "$xserver" 2>/dev/null; then
            echo "$1: Xvfb did not start:" >&2
            cat "$2/xvfb.log" >&2
            exit 1
        fi
    done
    display=":$(head -n 1 "$2/display")"
}
