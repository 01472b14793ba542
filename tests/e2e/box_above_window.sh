#!/bin/bash
# End-to-end test of a message box shown while the program's window is up:
# the box is owned by that window (transient for it on X11), so activating
# the program's window does not hide the box behind it. stencil_mirror's
# box about a bad image serves: a bad waterenv.bmp in the working folder.
# Usage: box_above_window.sh BINARY (stencil_mirror)
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 1 ] || { echo "usage: $0 BINARY" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
    . "$here/../support/skip.sh"; skip_test
fi

e2e_setup
mirror_title='^Chapter 12 OpenGL Buffers Example 3: Stencil Buffer$'

# The position of window $1 in the window manager's stacking order, bottom
# first (0), or -1 when it is not listed.
stacking_place() {
    place=0
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/^.*# //p' | tr ',' ' '); do
        [ $((id)) -eq $(($1)) ] && { echo "$place"; return 0; }
        place=$((place + 1))
    done
    echo -1
}

app_cwd=$e2e_work/bad
mkdir -p "$app_cwd"
echo "not an image" >"$app_cwd/waterenv.bmp"
app_start "$1"
box=$(wait_titled stencil_mirror 30) || exit 1
# The program's window is up while the box is: scene set-up shows the box.
tenths=100
win=""
while [ -z "$win" ] && [ "$tenths" -gt 0 ]; do
    win=$(app_windows "$mirror_title" | head -n 1)
    [ -n "$win" ] || sleep 0.1
    tenths=$((tenths - 1))
done
[ -n "$win" ] || fail "the program's window is not shown with the box"
note "box $box, program's window $win"
transient=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null)
note "box: $transient"

# Activating the program's window; once the window manager has handled the
# request (the active window changed), the box must still be above it.
xdotool windowactivate "$win" >/dev/null 2>&1
tenths=50
while [ "$tenths" -gt 0 ]; do
    active=$(xdotool getactivewindow 2>/dev/null)
    [ "$active" = "$win" ] || [ "$active" = "$box" ] && [ "$(stacking_place "$win")" -ge 0 ] && break
    sleep 0.1
    tenths=$((tenths - 1))
done
# Up to a second more for the restacking that follows the activation.
tenths=10
while [ "$tenths" -gt 0 ]; do
    [ "$(stacking_place "$win")" -gt "$(stacking_place "$box")" ] && break
    sleep 0.1
    tenths=$((tenths - 1))
done
box_place=$(stacking_place "$box")
win_place=$(stacking_place "$win")
active=$(xdotool getactivewindow 2>/dev/null)
note "stacking places: box $box_place, program's window $win_place; active window $active"
[ "$box_place" -gt "$win_place" ] || fail "the box is below the program's window after it was activated"

send_keys "$box" Return
win=$(wait_window "$mirror_title" 30) || exit 1
send_keys "$win" Escape
expect_exit 27 15
echo "PASS: box above window"
