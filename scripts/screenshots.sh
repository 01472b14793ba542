#!/bin/bash
# Saves a screenshot of each program's window for the README into
# docs/images/<program>.png. Each program runs in a display of its own
# (scripts/with-display.sh), is given a moment to draw, and ends with Escape.
# Of a dozen frames from its first seconds, the one with the most colours is kept.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; built first)
#   or:  scripts/screenshots.sh --in-display BINARY IMAGE   (in a display
#        already running: one program, one image)
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --in-display ]; then
    [ $# -eq 3 ] || { echo "usage: $0 --in-display BINARY IMAGE" >&2; exit 2; }
    . "$source_dir/tests/e2e/lib.sh"
    e2e_setup
    binary=$2
    image=$3
    app_start "$binary"
    win=$(wait_window '' 30) || exit 1
    focus_window "$win"
    # A few frames of the first seconds; the one with the most colours
    # shows the most of the scene (cutting_plane's cut faces the eye early).
    best=""
    best_colours=-1
    for n in 1 2 3 4 5 6 7 8 9 10 11 12; do
        sleep 0.15
        shot=$e2e_work/shot$n.png
        app_pause
        capture "$win" "$shot"
        app_resume
        colours=$(convert "$shot" -format '%k' info: 2>/dev/null || echo 0)
        if [ "$colours" -gt "$best_colours" ]; then
            best=$shot
            best_colours=$colours
        fi
    done
    mkdir -p "$(dirname "$image")"
    cp "$best" "$image" || exit 1
    echo "screenshot of $(basename "$binary"): $image"
    send_keys "$win" Escape
    app_wait_exit 15 || fail "$(basename "$binary") did not end on Escape"
    exit 0
fi

build_dir=${1:-$source_dir/build}
"$source_dir/scripts/deps.sh" || exit 1
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)" || exit 1

status=0
for program in depth_compare cutting_plane stencil_mirror; do
    binary=$build_dir/bin/$program
    [ -x "$binary" ] || continue
    "$source_dir/scripts/with-display.sh" "$0" --in-display "$binary" \
        "$source_dir/docs/images/$program.png" || status=1
done
exit $status
