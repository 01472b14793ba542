#!/bin/bash
# End-to-end tests of the GL driver and the X screen a program starts on.
# Usage: gl_driver.sh BINARY TITLE CASE, in a display of its own
# (scripts/with-display.sh):
#   drivers_path   the GL driver cannot be loaded (LIBGL_DRIVERS_PATH names
#                  a folder without one), and
#   indirect       indirect rendering is asked for (LIBGL_ALWAYS_INDIRECT),
#                  both on an X server that refuses indirect contexts
#                  (WITH_DISPLAY_XVFB_ARGS=-iglx): the program names the
#                  failed step and the reason, in the driver's words where it
#                  gives them, on stderr and in a box titled TITLE, and ends
#                  with exit code 1, never with Xlib's own error dump
#   second_screen  DISPLAY names screen 1 of a server of two
#                  (WITH_DISPLAY_XVFB_ARGS="-screen 1 ...",
#                  WITH_DISPLAY_DEFAULT_SCREEN=1): the window is shown and
#                  drawn on that screen, and Escape ends the program
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_program_case "$@"

e2e_setup

# The environment that spoils the driver, and what the reason then says to
# do, right before the failed call.
driver_case() {
    case $1 in
    drivers_path) echo "LIBGL_DRIVERS_PATH=/nonexistent" ;;
    indirect) echo "LIBGL_ALWAYS_INDIRECT=1" ;;
    esac
}

driver_hint() {
    case $1 in
    drivers_path) echo '; LIBGL_DRIVERS_PATH is "/nonexistent": unset it, or name the folder of Mesa'"'"'s drivers' ;;
    indirect) echo "; LIBGL_ALWAYS_INDIRECT is set, asking for indirect rendering: unset it to render directly" ;;
    esac
}

# A glob pattern that matches the text $1 exactly.
literal() {
    printf '%s' "$1" | sed 's/[][*?\\]/\\&/g'
}

case_driver() {
    setting=$(driver_case "$case")
    note "$setting"
    app_launch "$(dirname "$binary")" "$e2e_work/app.log" env "$setting" "$binary"
    # The box comes from a child process that sets no _NET_WM_PID: it is
    # known by its exact title.
    box=$(wait_titled "$title" 30) || exit 1
    note "message box \"$title\" (window $box)"
    send_keys "$box" Return
    expect_exit 1 15
    cat "$app_log"
    if grep -qE 'X Error of failed request|Segmentation|AddressSanitizer|LeakSanitizer|runtime error:' "$app_log"; then
        fail "the program ended with an X error dump, a crash or a sanitizer's report"
    fi
    # The reason, whole: the driver's own lines as the GL library wrote them
    # (passed on above the reason), without their "libGL error: ", one after
    # the other; the request the server refused, with X's words for its
    # error; what to do; the failed call and its code.
    driver_words=$(sed -n 's/^libGL error: \(.*\)$/\1; /p' "$app_log" | tr -d '\n')
    case $case in
    drivers_path)
        case $driver_words in
        *"/nonexistent/"*) ;;
        *) fail "the GL library did not name the folder it looked in: \"$driver_words\"" ;;
        esac
        ;;
    esac
    start="$program: cannot start: "
    expected=$(literal "${start}the GL driver could not be loaded: ${driver_words}the X server refused X_GLXCreateContext: ")
    expected="${expected}[A-Z]*$(literal "$(driver_hint "$case") (wglCreateContext failed, error 2000)")"
    lines=$(grep -cF -- "$start" "$app_log")
    [ "$lines" -eq 1 ] || fail "the program said \"$start\" on $lines lines, not once"
    line=$(grep -F -- "$start" "$app_log")
    # shellcheck disable=SC2254 # the pattern is the expected text
    case $line in
    $expected) ;;
    *) fail "the reason reads \"$line\", expected \"$expected\"" ;;
    esac
    case $line in
    *"libGL error"* | *"could not be loaded"*"could not be loaded"* | *"cannot start: "*"cannot start: "* | *";;"* | *"; ;"*)
        fail "a prefix is doubled or kept in \"$line\"" ;;
    esac
}

case_second_screen() {
    case $DISPLAY in
    *.1) ;;
    *) fail "DISPLAY=$DISPLAY names no screen 1 (run with WITH_DISPLAY_DEFAULT_SCREEN=1)" ;;
    esac
    screens=$(xdpyinfo | sed -n 's/^number of screens: *//p')
    [ "${screens:-0}" -ge 2 ] || fail "the X server on $DISPLAY has ${screens:-no} screens, not two"
    app_start "$binary"
    win=$(wait_window "$(exact_title "$title")" 30) || exit 1
    screen_root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    window_root=$(xwininfo -tree -id "$win" | awk '/Root window id:/ { print $4 }')
    note "window $win, root $window_root; the root of screen 1 is $screen_root"
    [ "$window_root" = "$screen_root" ] || fail "the window is not on screen 1"
    colours=$(import -silent -window "$win" -format '%k' info: 2>/dev/null)
    [ "${colours:-1}" -gt 1 ] || fail "the window shows no drawn frame (${colours:-no} colours)"
    send_keys "$win" Escape
    expect_exit 27 15
}

case $case in
drivers_path | indirect) case_driver ;;
second_screen) case_second_screen ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $program $case"
