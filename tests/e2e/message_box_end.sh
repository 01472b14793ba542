#!/bin/bash
# The program ended by a signal while its message box is up leaves nothing
# behind: no process of its own, no box, no window.
# Usage: message_box_end.sh BINARY BOX_TITLE WINDOW_TITLE SIGNAL
#   stencil_mirror is copied into an empty folder and started there, so
#   that it shows its box about the missing images over its window; SIGNAL (KILL, INT, TERM) goes
#   to the program's process alone, while the box is up.
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 4 ] || { echo "usage: $0 BINARY BOX_TITLE WINDOW_TITLE SIGNAL" >&2; exit 2; }
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
box_title=$2
window_title=$3
signal=$4

if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
    . "$here/../support/skip.sh"; skip_test
fi
[ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }

e2e_setup
[ -z "$(windows_titled "$box_title")" ] || fail "a box titled \"$box_title\" is on the screen already"
mkdir "$e2e_work/empty" && cp "$binary" "$e2e_work/empty/"
app_start "$e2e_work/empty/$(basename "$binary")"

box=$(wait_titled "$box_title" 30) || exit 1
note "box \"$box_title\" is up (window $box)"
[ -n "$(windows_titled "$window_title")" ] || fail "the program's window is not there behind the box"
# Every process the program has started so far, the box's among them.
for _ in $(seq 20); do
    children=$(pgrep -P "$app_pid" | tr '\n' ' ')
    [ -n "$children" ] && break
    sleep 0.1
done
note "the program's child processes: ${children:-none}"

kill -"$signal" "$app_pid"
app_wait_exit 10 || fail "the program did not end on SIG$signal"
note "the program ended (status $app_status)"

left=""
for _ in $(seq 50); do
    left=""
    for pid in $children; do
        [ -d "/proc/$pid" ] && left="$left $pid"
    done
    windows="$(windows_titled "$box_title")$(windows_titled "$window_title")"
    [ -z "$left" ] && [ -z "$windows" ] && break
    sleep 0.1
done
[ -z "$left" ] || fail "processes of the program outlive it:$left ($(ps -o pid=,comm= -p "${left# }" 2>/dev/null | tr '\n' ' '))"
[ -z "$(windows_titled "$box_title")" ] || fail "the box is still on the screen"
[ -z "$(windows_titled "$window_title")" ] || fail "the program's window is still on the screen"
note "no process and no window left"
