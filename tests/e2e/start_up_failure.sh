#!/bin/bash
# End-to-end tests of a program that cannot start: it says why, on stderr
# (and in a message box where one can be shown), and ends with exit code 1,
# neither running unseen nor crashing.
# Usage: start_up_failure.sh BINARY CASE [TITLE]
#   no_display  no X server: DISPLAY unset or empty, DISPLAY naming a
#               display that does not exist, and the same with
#               SDL_VIDEODRIVER naming a driver that shows nothing (which the
#               programs' windows do not read): each says one whole line,
#               the program's name, the reason and what to do, then the
#               failed call and its error code
#   no_glx      run in a display of its own whose X server lacks GLX
#               (scripts/with-display.sh with WITH_DISPLAY_XVFB_ARGS set to
#               "-extension GLX"): a box titled TITLE, the program's window
#               title, names the step, is at most 3/4 of the screen wide;
#               Return dismisses it
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: $0 BINARY CASE [TITLE]" >&2; exit 2; }
binary=$1
case=$2
title=${3:-}
program=$(basename "$binary")
[ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }

e2e_setup

# Fails unless all that the ended program said is one line matching the
# pattern $1 (a glob whose only * stand for SDL's own words), with the
# "cannot start: " that follows the program's name in it once.
expect_whole_line() {
    lines=$(wc -l <"$app_log")
    line=$(head -n 1 "$app_log")
    [ "$lines" -eq 1 ] || fail "the program said $lines lines, not one"
    # shellcheck disable=SC2254 # the pattern is the expected text
    case $line in
    $1) ;;
    *) fail "the program said \"$line\", expected \"$1\"" ;;
    esac
    starts=$(printf '%s\n' "$line" | grep -oF "cannot start: " | wc -l)
    [ "$starts" -eq 1 ] || fail "\"cannot start: \" is said $starts times in \"$line\""
}

# A glob pattern that matches the text $1 exactly.
literal() {
    printf '%s' "$1" | sed 's/[][*?\\]/\\&/g'
}

# Fails if the program's output shows a crash or a sanitizer's report.
expect_no_crash() {
    if grep -qE 'Segmentation|AddressSanitizer|LeakSanitizer|runtime error:' "$app_log"; then
        fail "the program crashed or a sanitizer reported an error"
    fi
}

# A display number that no X server serves here.
free_display() {
    n=$((5000 + $$ % 1000))
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do
        n=$((n + 1))
    done
    echo ":$n"
}

case_no_display() {
    missing=$(free_display)
    app_log=$e2e_work/app.log
    start=$(literal "$program: cannot start: ")
    not_set=$(literal "DISPLAY is not set; run the program in a desktop session, or set DISPLAY to the X display to use (e.g. DISPLAY=:0) (RegisterClassExA failed, error 4319)")
    no_display=$(literal "cannot open the X display \"$missing\"; check that its X server is running and that DISPLAY names it (RegisterClassExA failed, error 4319)")
    # Each row: the case, its environment, the whole line the program says.
    # No row shows a box, which would say the text a second time: there is
    # no display to show one on.
    while IFS='|' read -r how environment expected; do
        note "--- $how"
        # shellcheck disable=SC2086 # one word a setting
        env $environment "$binary" >"$app_log" 2>&1 &
        app_pid=$!
        expect_exit 1 20
        cat "$app_log"
        expect_no_crash
        expect_whole_line "$start$expected"
    done <<EOF
DISPLAY unset|-u DISPLAY -u SDL_VIDEODRIVER|$not_set
DISPLAY empty|-u SDL_VIDEODRIVER DISPLAY=|$not_set
DISPLAY with no server|-u SDL_VIDEODRIVER DISPLAY=$missing|$no_display
dummy driver, DISPLAY unset|-u DISPLAY SDL_VIDEODRIVER=dummy|$not_set
dummy driver, DISPLAY with no server|DISPLAY=$missing SDL_VIDEODRIVER=dummy|$no_display
EOF
}

case_no_glx() {
    [ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; . "$here/../support/skip.sh"; skip_test; }
    if xdpyinfo 2>/dev/null | grep -q '^ *GLX$'; then
        fail "the X server on $DISPLAY has GLX (run this under WITH_DISPLAY_XVFB_ARGS=\"-extension GLX\")"
    fi
    [ -n "$title" ] || { echo "usage: $0 BINARY no_glx TITLE" >&2; exit 2; }
    app_start "$binary"
    # The box comes from a child process that sets no _NET_WM_PID: it is
    # known by its exact title.
    box=$(wait_titled "$title" 30) || exit 1
    note "message box \"$title\" (window $box)"
    [ -z "$(app_windows '')" ] || fail "the program shows a window of its own"
    # The long text is wrapped as Windows wraps it: the box stays within
    # 3/4 of the screen's width.
    read -r _ _ box_width _ <<<"$(client_geometry "$box")"
    screen_width=$(xwininfo -root | awk '/Width:/ { print $NF }')
    note "box $box_width pixels wide on a screen of $screen_width"
    [ "$box_width" -le $((screen_width * 3 / 4)) ] ||
        fail "the box is $box_width pixels wide on a screen of $screen_width"
    send_keys "$box" Return
    expect_exit 1 15
    cat "$app_log"
    expect_no_crash
    expect_whole_line "$(literal "$program: cannot start: the X display '$DISPLAY' offers no OpenGL visuals: its X server lacks the GLX extension; run the program on an X server that has it (Xorg and Xvfb have it unless started with -extension GLX) (ChoosePixelFormat failed, error 2000)")"
}

case $case in
no_display) case_no_display ;;
no_glx) case_no_glx ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $program $case"
