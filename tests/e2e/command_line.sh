#!/bin/bash
# End-to-end tests of the programs' command line.
# Usage: command_line.sh CASE BINARY...
#   help              --help and -h print the program's name, what it shows,
#                     its controls and options, and exit 0 without a window;
#                     non-zero when the text cannot be written
#   unknown           an unknown argument is named in a message with the
#                     usage, exit code 2, and no window; one argument is one,
#                     whatever blanks or quotes it holds, and an empty one is
#                     refused too
#   full_screen       (a display of 800 x 600) --full-screen switches: no box,
#                     a frameless 800 x 600 window at 0,0 showing the scene,
#                     Escape ends it with 27 and the screen is as before
#   full_screen_failed (a display without 800 x 600) -f: the box "Error"
#                     comes first, then the program runs in an ordinary
#                     framed window; Escape ends it with 27
# help and unknown need no display; the others skip (77) without one.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -ge 2 ] || { echo "usage: $0 CASE BINARY..." >&2; exit 2; }
case=$1
shift

e2e_setup

# run_options BINARY ARG...: runs it to its end with no display at all;
# sets out, err and status.
run_options() {
    binary=$1
    shift
    DISPLAY= timeout 20 "$binary" "$@" >"$e2e_work/out" 2>"$e2e_work/err"
    status=$?
    out=$(cat "$e2e_work/out")
    err=$(cat "$e2e_work/err")
}

# expect_text NAME TEXT WANTED...: each WANTED is a fixed string in TEXT.
expect_text() {
    name=$1
    text=$2
    shift 2
    for wanted in "$@"; do
        printf '%s' "$text" | grep -qF -- "$wanted" || {
            printf '%s\n' "$text" >&2
            fail "$name lacks \"$wanted\""
        }
    done
}

case_help() {
    for binary in "$@"; do
        program=$(basename "$binary")
        for option in --help -h; do
            run_options "$binary" "$option"
            [ "$status" -eq 0 ] || fail "$program $option: exit code $status, expected 0 ($err)"
            [ -z "$err" ] || fail "$program $option wrote to stderr: $err"
            expect_text "$program $option" "$out" "$program: " "Usage: $program" "Controls:" \
                "Escape             quit (exit code 27)" "Close box, Alt+F4  quit (exit code 0)" \
                "-f, --full-screen" "-h, --help"
            case $program in
            stencil_mirror) expect_text "$program $option" "$out" "top 100 pixels" "torus" ;;
            cutting_plane) expect_text "$program $option" "$out" "Space" "cut" ;;
            depth_compare) expect_text "$program $option" "$out" "Space" "GL_ALWAYS" ;;
            esac
            note "$program $option: exit 0, $(printf '%s\n' "$out" | wc -l) lines"
            # Help that cannot be written is not a success.
            DISPLAY= timeout 20 "$binary" "$option" >/dev/full 2>"$e2e_work/err"
            status=$?
            [ "$status" -ne 0 ] || fail "$program $option >/dev/full: exit code 0"
            expect_text "$program $option >/dev/full" "$(cat "$e2e_work/err")" "$program: cannot write the help text"
        done
    done
}

case_unknown() {
    for binary in "$@"; do
        program=$(basename "$binary")
        # An unknown argument is refused wherever it stands, even after a
        # good one.
        for arguments in "--bogus" "-f --bogus" "--help-me" "x" "-F"; do
            # shellcheck disable=SC2086
            set -- $arguments
            for last; do :; done
            run_options "$binary" "$@"
            [ "$status" -eq 2 ] || fail "$program $arguments: exit code $status, expected 2"
            expect_text "$program $arguments (stderr)" "$err" \
                "$program: unknown argument \"$last\"" "Usage: $program [--full-screen] [--help]"
            [ -z "$out" ] || fail "$program $arguments wrote to stdout: $out"
        done
        # One argument each, as a shell or a launcher passes it: its blanks,
        # quotes and backslashes are its own, and an empty one is refused.
        for argument in "--help x" "-f -h" "" " -f" 'a"b' 'x\"' 'x\'; do
            run_options "$binary" "$argument"
            [ "$status" -eq 2 ] || fail "$program [$argument]: exit code $status, expected 2"
            expect_text "$program [$argument] (stderr)" "$err" "$program: unknown argument \"$argument\""
        done
        note "$program: unknown arguments refused with exit code 2"
    done
}

need_display() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
        . "$here/../support/skip.sh"; skip_test
    fi
}

screen_size() {
    xdpyinfo | sed -n 's/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p'
}

# Fails unless window $1 shows more than a blank frame: the cube seen face
# on, hiding the rest, is one colour on the black, so two colours will do.
expect_drawn() {
    shot=$e2e_work/drawn.png
    sleep 0.5
    app_pause
    capture "$1" "$shot"
    app_resume
    colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
    note "the window shows ${colours:-?} colours"
    [ "${colours:-0}" -ge 2 ] || { keep_image "$shot" "e2e_command_line_$case.png"; fail "the window shows next to nothing"; }
}

case_full_screen() {
    need_display
    before=$(screen_size)
    [ "$before" = 800x600 ] || fail "the display is $before; this case needs 800x600 (WITH_DISPLAY_SCREEN=800x600x24)"
    app_start "$1" --full-screen
    win=$(wait_window '' 30) || exit 1
    [ -z "$(windows_titled Error)" ] || fail "the \"Display mode failed\" box is shown"
    geometry=$(xwininfo -id "$win" | sed -n 's/^ *-geometry *//p')
    extents=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')
    note "window geometry $geometry, frame extents ${extents:-none}"
    [ "$geometry" = 800x600+0+0 ] || fail "the window is not 800x600 at 0,0: $geometry"
    [ -z "$extents" ] || [ "$extents" = "0,0,0,0" ] || fail "the window has a frame: $extents"
    expect_drawn "$win"
    send_keys "$win" Escape
    expect_exit 27 15
    after=$(screen_size)
    [ "$after" = "$before" ] || fail "the screen is $after after the exit, $before before"
    note "screen $after after the exit"
}

case_full_screen_failed() {
    need_display
    app_start "$1" -f
    box=$(wait_titled Error 30) || exit 1
    note "message box \"$(window_title "$box")\" (window $box)"
    [ -z "$(app_windows '')" ] || fail "the program's window exists while the box is shown"
    send_keys "$box" Return
    win=$(wait_window '' 30) || exit 1
    [ -z "$(windows_titled Error)" ] || fail "the message box is still there after Return"
    info=$(xwininfo -id "$win")
    size=$(echo "$info" | sed -n 's/^ *Width: *\([0-9]*\).*/\1/p')x$(echo "$info" | sed -n 's/^ *Height: *\([0-9]*\).*/\1/p')
    top=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ' | cut -d, -f3)
    note "client $size, frame top ${top:-none}"
    [ "$size" = 800x600 ] || fail "the client area is $size, expected 800x600"
    [ "${top:-0}" -gt 0 ] || fail "the window has no title bar: not an ordinary window"
    expect_drawn "$win"
    send_keys "$win" Escape
    expect_exit 27 15
}

case $case in
help) case_help "$@" ;;
unknown) case_unknown "$@" ;;
full_screen) case_full_screen "$1" ;;
full_screen_failed) case_full_screen_failed "$1" ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "PASS: command line $case"
