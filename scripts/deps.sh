#!/bin/sh
# Installs the Debian packages that building and testing need and that are
# missing: apt-get as root, through sudo otherwise. Does nothing (and touches
# no package list) when everything is there.
# Usage: scripts/deps.sh            everything: build, run and test, the pages too
#        scripts/deps.sh --run      what building and running one demo takes
#                                   (scripts/run.sh), with a display of its
#                                   own and a screenshot when DISPLAY is unset
#        scripts/deps.sh --web      what the pages and their tests take
#                                   (scripts/web.sh)
#        scripts/deps.sh PACKAGE... these packages
set -eu

# Building a demo and running it on the desktop.
run_packages="cmake g++ make pkg-config libsdl2-dev libgl-dev libglu1-mesa-dev libx11-dev libgl1-mesa-dri
libxcb-glx0-dev libx11-xcb-dev libxrandr-dev"
# A display of its own (scripts/with-display.sh) and the screenshot of the
# program in it (scripts/screenshots.sh).
display_packages="xvfb openbox x11-utils wmctrl xdotool imagemagick"
# The rest of the tests: the layer's fonts (win32_extras), the GLUT
# references, gdb for the wiring tests, display-mode tools, and what
# scripts/check-packages.sh uses (dpkg-shlibdeps, lintian, desktop-file-validate,
# and mount and unshare for the root of the .deb's Depends).
test_packages="gdb freeglut3-dev libxdamage-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
x11-xserver-utils dpkg-dev file lintian desktop-file-utils mount util-linux"

# The pages (scripts/web.sh): Debian's emscripten with binaryen (ASYNCIFY),
# and the browser tests' browsers: headless Chromium, Firefox ESR (in an X
# server of the test's own), and the websocket client that drives both.
web_packages="emscripten binaryen chromium firefox-esr python3-websocket"

packages="$run_packages $display_packages $test_packages $web_packages"
if [ "${1:-}" = --web ]; then
    packages=$web_packages
elif [ "${1:-}" = --run ]; then
    packages=$run_packages
    [ -n "${DISPLAY:-}" ] || packages="$packages $display_packages"
elif [ $# -gt 0 ]; then
    packages="$*"
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "deps: not a Debian system; install these yourself:" $packages >&2
    exit 0
fi

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    # -n: never wait for a password where nobody can type one (CI, no TTY).
    if [ -t 0 ]; then as_root="sudo"; else as_root="sudo -n"; fi
else
    echo "deps: missing packages:$missing; run this as root to install them" >&2
    exit 1
fi

echo "deps: installing$missing"
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
# Packages installed after fontconfig's own set-up can leave its cache stale
# for their font folders; every program that uses fonts would then rescan
# them at its start, openbox among them (which then starts late).
if command -v fc-cache >/dev/null 2>&1; then
    $as_root fc-cache || echo "deps: fc-cache failed; programs will rescan the fonts as they start" >&2
fi
