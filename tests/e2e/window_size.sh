#!/bin/bash
# End-to-end test of window sizes the window manager lets through: a program
# whose window is resized to 32767 x 32767 keeps running, in a window no
# larger than the screen, and still draws; then at 1 x 1; then it ends on
# Escape as usual.
# Usage: window_size.sh BINARY TITLE (in a display of its own, as resizes
# there would disturb other windows)
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 2 ] || { echo "usage: $0 BINARY TITLE" >&2; exit 2; }
binary=$1
title=$2
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped"
    . "$here/../support/skip.sh"; skip_test
fi
e2e_setup
title_regex=$(exact_title "$title")

# Prints "WIDTH HEIGHT" of window $1.
window_size() {
    xwininfo -id "$1" | sed -n 's/^ *Width: *\([0-9]*\).*/\1/p; s/^ *Height: *\([0-9]*\).*/\1/p' | tr '\n' ' '
}

screen=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
app_start "$binary"
win=$(wait_window "$title_regex" 30) || exit 1

xdotool windowsize "$win" 32767 32767
sleep 3
app_running || fail "the program ended after the resize to 32767 x 32767"
set -- $(window_size "$win") $screen
note "resized to 32767 x 32767: the client area is $1 x $2 on a screen of $3 x $4"
[ "$1" -le "$3" ] && [ "$2" -le "$4" ] || fail "the client area $1 x $2 is larger than the screen"
shot=$e2e_work/huge.png
app_pause
capture "$win" "$shot"
app_resume
colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
note "the frame has ${colours:-?} colours"
[ "${colours:-0}" -gt 1 ] || { keep_image "$shot" "e2e_$(basename "$binary")_huge.png"; fail "nothing is drawn"; }

xdotool windowsize "$win" 1 1
sleep 1
app_running || fail "the program ended after the resize to 1 x 1"
note "resized to 1 x 1: the client area is $(window_size "$win")"

xdotool windowsize "$win" 800 600
send_keys "$win" Escape
expect_exit 27 30
echo "PASS: $(basename "$binary") window sizes"
