#!/bin/sh
# Installs the Debian 12 packages needed to build, test, check, run and
# package the program, skipping those that are already there. The install
# test validates the menu entry and the AppStream file (desktop-file-utils,
# appstream); tools/check.sh checks the formatting and runs the static checks
# (clang-format, clang-tidy); the Debian package's dependencies are worked
# out by dpkg-shlibdeps (dpkg-dev), which CPack runs on what file(1) finds to
# be a program, and the package test runs lintian on the package; the install
# test reads the manual pages with man (man-db). Qt's own texts come in the
# user's language from Qt's catalogues (qt6-translations-l10n), which the
# help window's test reads. The program hands fontconfig a configuration of
# its own, made through its API (libfontconfig-dev), of the Liberation and
# DejaVu faces it draws with (fonts-liberation, fonts-dejavu-core and
# fonts-dejavu-extra, which has the condensed and bold italic faces). The
# test that the program leaves nothing behind runs it under strace on an
# Xvfb display of its own (xvfb) with D-Bus's X11 autolaunch available
# (dbus-x11), as on a desktop; the test of odd starts finds the program's
# windows with xdotool and makes a display that refuses it with xauth; the
# search path check reads binaries with readelf (binutils). The accessibility test
# turns Qt's accessibility on as a screen reader would, through Qt's private
# platform headers (qt6-base-private-dev); the screen-reader test walks the
# program over AT-SPI (at-spi2-core's accessibility bus, python3-pyatspi),
# once as a screen reader acts and once by keys alone under a window
# manager (openbox).
set -eu

packages="cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
qt6-translations-l10n fonts-liberation fonts-dejavu-core fonts-dejavu-extra fontconfig libfontconfig-dev
desktop-file-utils appstream clang-format clang-tidy dpkg-dev file lintian man-db
strace xvfb xauth xdotool binutils dbus-x11 qt6-base-private-dev at-spi2-core python3-pyatspi openbox"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
