#!/bin/sh
# Makes sure the tools of the Windows cross build and of its Wine tests are
# there; on Debian or Ubuntu it installs what is missing (scripts/deps.sh).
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
    # shellcheck disable=SC2086
    exec "$(dirname "$0")/deps.sh" $packages
fi

# Not a Debian system: only check that the commands are there.
for command in $commands; do
    if ! command -v "$command" >/dev/null 2>&1; then
        echo "windows-deps: '$command' not found" >&2
        exit 1
    fi
done
