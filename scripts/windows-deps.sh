#!/bin/sh
# Makes sure the tools of the Windows cross build and of its Wine tests are
# there; as root on Debian or Ubuntu it installs what is missing with apt-get.
# Usage: scripts/windows-deps.sh [build|test]   (test includes build)
set -eu

what=${1:-test}

packages="cmake make mingw-w64"
commands="cmake make x86_64-w64-mingw32-gcc x86_64-w64-mingw32-g++"
if [ "$what" = test ]; then
    # Wine finds OpenGL through Mesa's libGL and llvmpipe, which it only
    # recommends: name them.
    packages="$packages wine wine64 libgl1 libgl1-mesa-dri xvfb openbox xdotool wmctrl x11-utils imagemagick"
    commands="$commands wine wineserver Xvfb openbox xdotool wmctrl xwininfo import convert"
fi

if command -v dpkg-query >/dev/null 2>&1; then
    missing=""
    for package in $packages; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] || missing="$missing $package"
    done
    [ -z "$missing" ] && exit 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "windows-deps: missing packages:$missing (run this script as root to install them)" >&2
        exit 1
    fi
    echo "windows-deps: installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q $missing
    exit 0
fi

# Not a Debian system: only check that the commands are there.
for command in $commands; do
    if ! command -v "$command" >/dev/null 2>&1; then
        echo "windows-deps: '$command' not found" >&2
        exit 1
    fi
done
