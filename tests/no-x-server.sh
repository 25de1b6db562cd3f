#!/bin/sh
# Runs a command where no X display is served, whatever runs beside it:
#
#   - in a network namespace of its own: an X server's abstract socket is
#     seen by every process in the same network namespace, whatever its
#     file system (another chroot's server too, with no file in our
#     /tmp/.X11-unix), and a new namespace has none; nor has it a network,
#     so no server's TCP port on this host or another is reached;
#   - with an empty file system over /tmp/.X11-unix, so no socket file of a
#     server of this file system is seen either (where there is no such
#     folder, the command gets an empty /tmp with an empty one in it).
#
# With --keep NUMBER, the socket file of the display of that number (an X
# server of the caller's own, listening on /tmp/.X11-unix/XNUMBER) is the
# one thing left in the folder: that display, and no other, is served.
#
#   no-x-server.sh [--keep NUMBER] COMMAND [ARGUMENTS...]
#
# Namespaces need root, or user namespaces (the command then runs as root
# of a user namespace of its own). Where neither is to be had the command is
# not run: the script says so on standard error and exits 77. `no-x-server.sh
# true` tells whether it can be had. Otherwise the command's exit status is
# the script's, and the script itself writes nothing.
set -eu
if [ "${1:-}" != --inside ]; then
    # Namespaces of their own for the command, and the same script again
    # in them to set up the folder.
    if [ "$(id -u)" -eq 0 ] && unshare --net --mount true 2>/dev/null; then
        exec unshare --net --mount -- "$0" --inside "$@"
    fi
    if unshare --user --map-root-user --net --mount true 2>/dev/null; then
        exec unshare --user --map-root-user --net --mount -- "$0" --inside "$@"
    fi
    echo "no-x-server: cannot make a network and mount namespace here (neither root nor user namespaces)" >&2
    exit 77
fi
shift
keep=""
if [ "${1:-}" = --keep ]; then
    keep=$2
    shift 2
fi
# unshare makes the new mounts private: nothing mounted here is seen
# outside.
if [ -n "$keep" ]; then
    # The kept socket is bound to a file of its own first: once the empty
    # folder lies over the real one, the real one's files cannot be named.
    held=$(mktemp)
    mount --bind "/tmp/.X11-unix/X$keep" "$held"
fi
if [ -d /tmp/.X11-unix ]; then
    mount -t tmpfs -o mode=1777,size=64k no-x-server /tmp/.X11-unix
else
    mount -t tmpfs -o mode=1777 no-x-server /tmp
    mkdir -m 1777 /tmp/.X11-unix
fi
if [ -n "$keep" ]; then
    : >"/tmp/.X11-unix/X$keep"
    mount --bind "$held" "/tmp/.X11-unix/X$keep"
    umount "$held"
    rm -f "$held"
fi
exec "$@"
