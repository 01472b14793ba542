#!/bin/bash
# End-to-end tests of the real stencil_mirror binary in the X display given by
# DISPLAY, with a window manager, driven by xdotool.
# Usage: e2e.sh BINARY CASE
#   mouse           real mouse moves over the window turn the camera: the
#                   floor's near edge, level at the start, tilts
#   picture         with the pointer kept off the window from the start, the
#                   frame shows the start view (radius 20, heading 0): black
#                   outside the floor and the torus, the floor at 40 % over
#                   black, the torus unblended (picture.awk)
#   missing_images  started in a folder without the images, the program shows
#                   a message naming the file and every folder looked in, then runs on
#                   (the floor and the torus drawn untextured) and Escape
#                   ends it with 27
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"

[ $# -eq 2 ] || { echo "usage: $0 BINARY CASE" >&2; exit 2; }
binary=$1
case=$2
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped"
    . "$here/../support/skip.sh"; skip_test
fi
[ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }

e2e_setup
title_regex='^Chapter 12 OpenGL Buffers Example 3: Stencil Buffer$'

# The lowest row of column $2 of image $1 that is not black.
lowest_lit_row() {
    convert "$1" -crop "1x600+$2+0" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*$/\1 \2 \3 \4/p' |
        awk '$2 + $3 + $4 > 30 { row = $1 } END { print row + 0 }'
}

case_mouse() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    # Radius 20, and x fixed, so the heading stays where it is.
    xdotool mousemove --window "$win" 0 20
    sleep 1
    capture "$win" "$e2e_work/before.png"
    left=$(lowest_lit_row "$e2e_work/before.png" 330)
    right=$(lowest_lit_row "$e2e_work/before.png" 470)
    note "before: near edge at rows $left and $right"
    [ "$left" -gt 300 ] && [ $((left - right)) -le 3 ] && [ $((right - left)) -le 3 ] ||
        { keep_image "$e2e_work/before.png" e2e_stencil_mirror_mouse_before.png; fail "the near edge is not level"; }
    # Moves made faster than the frames come are merged into one.
    for step in $(seq 1 16); do
        xdotool mousemove --window "$win" $((step * 10)) 20
        sleep 0.15
    done
    sleep 1
    capture "$win" "$e2e_work/after.png"
    left=$(lowest_lit_row "$e2e_work/after.png" 330)
    right=$(lowest_lit_row "$e2e_work/after.png" 470)
    note "after: near edge at rows $left and $right"
    [ $((left - right)) -gt 6 ] || [ $((right - left)) -gt 6 ] ||
        { keep_image "$e2e_work/after.png" e2e_stencil_mirror_mouse_after.png; fail "the camera did not turn"; }
    send_keys "$win" Escape
    expect_exit 27 15
}

case_picture() {
    win=$(wait_window "$title_regex" 30) || exit 1
    sleep 0.5
    capture "$win" "$e2e_work/picture.png"
    convert "$e2e_work/picture.png" -depth 8 txt:- | awk -v R=20 -f "$here/picture.awk" ||
        { keep_image "$e2e_work/picture.png" e2e_stencil_mirror_picture.png; fail "the start view is not what it must be"; }
    send_keys "$win" Escape
    expect_exit 27 15
}

case_missing_images() {
    box=$(wait_titled stencil_mirror 30) || exit 1
    note "message box (window $box)"
    # Every folder looked in: the working directory (the program's own
    # folder here) and the installed data folder beside it.
    grep -q '"waterenv.bmp" is missing' "$app_log" || fail "no message naming waterenv.bmp on stderr"
    for looked_in in "$folder" "$e2e_work/share/buffer_demos"; do
        grep -qx "  $looked_in" "$app_log" || fail "the message does not name the folder $looked_in"
    done
    send_keys "$box" Return
    win=$(wait_window "$title_regex" 30) || exit 1
    sleep 1
    app_running || fail "the program ended after the message"
    capture "$win" "$e2e_work/untextured.png"
    # The floor drawn white at 40 %: grey 102.
    grey=$(count_pixels "$e2e_work/untextured.png" 0 0 800 600 '(r - 102)^2 + (g - 102)^2 + (b - 102)^2 <= 75')
    note "$grey grey floor pixels"
    [ "$grey" -gt 1000 ] ||
        { keep_image "$e2e_work/untextured.png" e2e_stencil_mirror_missing_images.png; fail "no untextured floor"; }
    send_keys "$win" Escape
    expect_exit 27 15
}

case $case in
mouse)
    app_start "$binary"
    case_mouse
    ;;
picture)
    # No mouse move may reach the window: the camera stays where it starts.
    xdotool mousemove 1270 1010
    app_start "$binary"
    case_picture
    ;;
missing_images)
    folder=$e2e_work/no_images
    mkdir -p "$folder" && cp "$binary" "$folder/"
    app_start "$folder/$(basename "$binary")"
    case_missing_images
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: stencil_mirror $case"
