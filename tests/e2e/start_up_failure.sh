#!/bin/bash
# End-to-end tests of a program that cannot start: it says why, on stderr
# (and in a message box where one can be shown), and ends with exit code 1,
# neither running unseen nor crashing.
# Usage: start_up_failure.sh BINARY CASE [TITLE]
#   no_display  no X server: DISPLAY unset, DISPLAY naming a display that
#               does not exist, SDL_VIDEODRIVER=x11 with DISPLAY unset, and
#               SDL_VIDEODRIVER=dummy (no OpenGL; with DISPLAY unset and set):
#               each starts with the program's name, says what to do and
#               names the failed call, once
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

# Fails unless the log of the ended program holds the fixed string $1.
expect_said() {
    grep -qF -- "$1" "$app_log" || fail "the program did not say \"$1\""
}

# Fails unless the log holds the fixed string $1 on one line only.
expect_once() {
    lines=$(grep -cF -- "$1" "$app_log")
    [ "$lines" -eq 1 ] || fail "the program said \"$1\" on $lines lines, not once"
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
    for how in unset missing x11; do
        case $how in
        unset) env -u DISPLAY -u SDL_VIDEODRIVER "$binary" >"$app_log" 2>&1 & ;;
        missing) env -u SDL_VIDEODRIVER DISPLAY="$missing" "$binary" >"$app_log" 2>&1 & ;;
        x11) env -u DISPLAY SDL_VIDEODRIVER=x11 "$binary" >"$app_log" 2>&1 & ;;
        esac
        app_pid=$!
        note "--- $how"
        expect_exit 1 20
        cat "$app_log"
        expect_no_crash
        if [ "$how" = missing ]; then
            expect_said "$program: cannot start: cannot open the X display \"$missing\"; check that"
        else
            expect_said "$program: cannot start: DISPLAY is not set; run the program in a desktop session"
        fi
        expect_said "(RegisterClassExA failed, error 4319)"
        expect_once "(RegisterClassExA failed"
    done
    # A video driver without OpenGL: the reason and what to do, said once,
    # and no box, with DISPLAY unset or set (a box on that driver could not
    # be shown, and would say the text a second time).
    for how in unset set; do
        if [ "$how" = unset ]; then
            env -u DISPLAY SDL_VIDEODRIVER=dummy "$binary" >"$app_log" 2>&1 &
        else
            env DISPLAY="$missing" SDL_VIDEODRIVER=dummy "$binary" >"$app_log" 2>&1 &
        fi
        app_pid=$!
        note "--- dummy, DISPLAY $how"
        expect_exit 1 20
        cat "$app_log"
        expect_no_crash
        expect_said "$program: cannot start: "
        expect_said "; SDL_VIDEODRIVER is 'dummy': unset it, or set it to x11 (SetPixelFormat failed, error 2000)"
        expect_once "(SetPixelFormat failed"
        expect_once "cannot start"
    done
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
    expect_said "$program: cannot start: "
    expect_said "lacks the GLX extension; run the program on an X server that has it"
    expect_once "(ChoosePixelFormat failed, error 2000)"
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
