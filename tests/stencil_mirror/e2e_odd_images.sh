#!/bin/bash
# End-to-end tests of the real stencil_mirror binary started beside images
# that are not files, in the X display given by DISPLAY, driven by xdotool.
# Usage: e2e_odd_images.sh BINARY CASE
#   fifo_environment  "waterenv.bmp" is a named pipe with no writer: the
#                     message comes at once and says so, and that the torus
#                     and the floor are drawn plain; after OK the program
#                     runs and Escape ends it with 27
#   folder_floor      "chess.bmp" is a folder, "waterenv.bmp" good: the
#                     message says it is a folder and that both surfaces are
#                     drawn plain, and they are: a plain white torus over a
#                     plain grey floor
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
plain='The program goes on without either image (the set-up stops at the first one that fails): the torus and the floor are drawn plain.'

folder=$e2e_work/images
mkdir -p "$folder" && cp "$binary" "$folder/"

# Waits for the message box, checks what stderr says, presses OK and waits
# for the program's window; sets win.
expect_message() {
    box=$(wait_titled stencil_mirror 30) || exit 1
    note "message box (window $box)"
    grep -qF "\"$1\" could not be loaded from the folder \"$folder\": $2." "$app_log" ||
        fail "stderr does not say that \"$1\" in $folder failed because $2"
    grep -qF "$plain" "$app_log" || fail "stderr does not say what the program does next"
    send_keys "$box" Return
    win=$(wait_window "$title_regex" 30) || exit 1
    sleep 1
    app_running || fail "the program ended after the message"
}

case $case in
fifo_environment)
    mkfifo "$folder/waterenv.bmp"
    cp "$(dirname "$binary")/chess.bmp" "$folder/"
    app_start "$folder/$(basename "$binary")"
    expect_message waterenv.bmp "it is a named pipe (FIFO), not a file"
    ;;
folder_floor)
    mkdir "$folder/chess.bmp"
    cp "$(dirname "$binary")/waterenv.bmp" "$folder/"
    app_start "$folder/$(basename "$binary")"
    expect_message chess.bmp "it is a folder, not a file"
    # The cursor's height sets the camera's distance: 20, near the scene.
    focus_window "$win"
    xdotool mousemove --window "$win" 400 20
    sleep 1
    capture "$win" "$e2e_work/plain.png"
    # The torus in plain white, the floor white at 40 % over black: grey 102.
    white=$(count_pixels "$e2e_work/plain.png" 0 0 800 600 'r >= 250 && g >= 250 && b >= 250')
    grey=$(count_pixels "$e2e_work/plain.png" 0 0 800 600 '(r - 102)^2 + (g - 102)^2 + (b - 102)^2 <= 75')
    note "$white plain white torus pixels, $grey plain grey floor pixels"
    [ "$white" -gt 1000 ] && [ "$grey" -gt 1000 ] ||
        { keep_image "$e2e_work/plain.png" e2e_stencil_mirror_folder_floor.png; fail "the surfaces are not plain"; }
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
send_keys "$win" Escape
expect_exit 27 15
echo "PASS: stencil_mirror $case"
