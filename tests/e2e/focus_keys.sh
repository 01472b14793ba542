#!/bin/bash
# End-to-end tests of keys and the focus, with depth_compare, whose picture
# shows whether Space is down for it (the frames alternate between the cube
# and the sphere while it is).
# Usage: focus_keys.sh BINARY TITLE CASE
#   release_with_focus_loss  Space released just before the window loses the
#                 focus, both reaching the program at once (it is paused
#                 meanwhile): the release counts, so after the focus is back
#                 the picture stays put
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/centre_picture.sh"

[ $# -eq 3 ] || { echo "usage: $0 BINARY TITLE CASE" >&2; exit 2; }
binary=$1
title=$2
case=$3
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped"
    . "$here/../support/skip.sh"; skip_test
fi
e2e_setup
title_regex=$(exact_title "$title")

# Holds Space in window $1, then, with the program paused, releases it and
# gives the focus to the root window, so that the program sees both in one
# go; then gives the focus back. (Minimising would put other window events
# between the release and the focus loss.)
space_released_with_focus_loss() {
    focus_window "$1"
    xdotool keydown space
    sleep 0.3
    app_pause
    xdotool keyup space
    xdotool windowfocus "$(xwininfo -root | sed -n 's/^.*Window id: \(0x[0-9a-f]*\).*$/\1/p')"
    sleep 0.5
    app_resume
    sleep 0.5
    focus_window "$1"
    sleep 0.3
}

case_release_with_focus_loss() {
    win=$(wait_window "$title_regex" 30) || exit 1
    space_released_with_focus_loss "$win"
    # Space stuck down would flip the picture on every frame.
    seen=$(centre_classes "$win" 24 0.05 | cut -d' ' -f1)
    note "after Space was released as the focus left:" $seen
    [ "$(echo "$seen" | sort -u | wc -l)" -eq 1 ] || fail "the picture still changes: Space stayed down for the program"
}

app_start "$binary"
case $case in
release_with_focus_loss) case_release_with_focus_loss ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
send_keys "$win" Escape
expect_exit 27 15
echo "PASS: $(basename "$binary") $case"
