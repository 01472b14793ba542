#!/bin/bash
# End-to-end test of one program in the X display given by DISPLAY, with the
# window manager running there.
# Usage: e2e.sh BINARY TITLE CASE
#   window        title, WM_CLASS, outer corner at 0,0 and an 800 x 600 client
#   picture       what the first frames show at the centre
#   escape        Escape ends the program with exit code 27
#   close         the window manager's close ends it with 0
#   alt_f4        Alt+F4 ends it with 0, through the program's own handling
#                 of the keys: its window no longer takes the window
#                 manager's close request, which would now end it with an
#                 X error
#   space_held    depth_compare: while Space is held the frames alternate
#                 between the cube and the sphere at the centre; after the
#                 release the picture stays put
#   space_tap     depth_compare: a tap flips the depth function twice (the
#                 key is seen down in two passes), so the cube stays in front
#   space_stuck   depth_compare: Space released while the window has lost
#                 the focus stays down for the program, so the frames go on
#                 alternating until Space is pressed and released in it
#   display_mode_failed_return, display_mode_failed_escape
#                 --full-screen in a display without 800 x 600: the
#                 "Display mode failed" box comes first, Return or Escape
#                 dismisses it, then the program runs in an ordinary window
#   full_screen   --full-screen in a display of 800 x 600: no box; the
#                 window is a frameless full-screen one at 0,0 showing the
#                 scene
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/centre_picture.sh"

e2e_program_case "$@"

e2e_setup

# The window's title, exactly, as a regular expression for xdotool.
title_regex=$(exact_title "$title")

check_window() {
    win=$1
    seen=$(window_title "$win")
    [ "$seen" = "$title" ] || fail "title is \"$seen\", expected \"$title\""
    note "title \"$seen\""

    class=$(xprop -id "$win" WM_CLASS 2>/dev/null)
    echo "$class" | grep -q '= "[^"]*", "MyClass"$' || fail "WM_CLASS is not \"MyClass\": $class"
    note "$class"

    info=$(xwininfo -id "$win")
    x=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
    y=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
    width=$(echo "$info" | sed -n 's/^ *Width: *\([0-9]*\).*/\1/p')
    height=$(echo "$info" | sed -n 's/^ *Height: *\([0-9]*\).*/\1/p')
    # left, right, top, bottom
    extents=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')
    left=${extents%%,*}
    top=$(echo "$extents" | cut -d, -f3)
    note "client ${width}x${height} at $x,$y; frame extents (left,right,top,bottom) $extents"
    [ "$width" = 800 ] && [ "$height" = 600 ] || fail "client area is ${width}x${height}, expected 800x600"
    [ -n "$left" ] && [ -n "$top" ] || fail "the window manager gave no frame extents"
    [ "$top" -gt 0 ] || fail "the window has no title bar (frame extents $extents)"
    outer_x=$((x - left))
    outer_y=$((y - top))
    [ "$outer_x" -eq 0 ] && [ "$outer_y" -eq 0 ] ||
        fail "the frame's outer top-left corner is at $outer_x,$outer_y, expected 0,0"
    note "frame's outer corner at 0,0"
}

case_window() {
    win=$(wait_window "$title_regex" 30) || exit 1
    check_window "$win"
    send_keys "$win" Escape
    expect_exit 27 15
}

case_escape() {
    win=$(wait_window "$title_regex" 30) || exit 1
    send_keys "$win" Escape
    expect_exit 27 15
}

case_close() {
    win=$(wait_window "$title_regex" 30) || exit 1
    # _NET_CLOSE_WINDOW: the window manager sends WM_DELETE_WINDOW.
    wmctrl -i -c "$win" || fail "wmctrl could not close window $win"
    expect_exit 0 15
}

case_alt_f4() {
    win=$(wait_window "$title_regex" 30) || exit 1
    # A window manager that took Alt+F4 itself would close the window its
    # own way; the test display's openbox has no such binding.
    refuse_close_request "$win"
    send_keys "$win" alt+F4
    expect_exit 0 15
}

# Every frame has the cube in front at the centre with GL_LESS.
picture_depth_compare() {
    win=$1
    for n in 1 2 3 4 5; do
        shot=$e2e_work/shot$n.png
        result=$(sample_centre "$win" "$shot")
        note "centre pixel, sample $n: $result"
        case $result in
        cube*) ;;
        *)
            keep_image "$shot" "e2e_${program}_picture.png"
            fail "the centre does not show the cube's colour k * (51, 102, 153): $result"
            ;;
        esac
        sleep 0.1
    done
}

# The cut is on and the cube's +z face, with the cut in it, faces the eye at
# the start: the yellow sphere shows through near the centre. The cube
# tumbles, so look at the earliest frames that can be caught.
picture_cutting_plane() {
    win=$1
    for n in $(seq 1 40); do
        shot=$e2e_work/shot$n.png
        app_pause
        capture "$win" "$shot"
        app_resume
        yellow=$(count_pixels "$shot" 300 200 200 200 'r >= 100 && g >= 100 && b <= 60 && (r - g)^2 <= 400')
        if [ "$yellow" -ge 30 ]; then
            note "sample $n: $yellow yellow pixels near the centre; centre pixel ($(pixel "$shot" $cx $cy))"
            return 0
        fi
        note "sample $n: $yellow yellow pixels near the centre"
        last=$shot
    done
    keep_image "$last" "e2e_${program}_picture.png"
    fail "no yellow near the centre in any of the first 40 samples"
}

# Anything drawn: the frame is neither blank nor a single colour.
picture_any() {
    win=$1
    shot=$e2e_work/shot.png
    sleep 1
    app_pause
    capture "$win" "$shot"
    app_resume
    colours=$(convert "$shot" -format '%k' info: 2>/dev/null)
    note "the frame has ${colours:-?} colours; centre pixel ($(pixel "$shot" $cx $cy))"
    if [ "${colours:-0}" -lt 16 ]; then
        keep_image "$shot" "e2e_${program}_picture.png"
        fail "the frame shows next to nothing"
    fi
}

case_picture() {
    win=$(wait_window "$title_regex" 30) || exit 1
    case $program in
    depth_compare) picture_depth_compare "$win" ;;
    cutting_plane) picture_cutting_plane "$win" ;;
    *) picture_any "$win" ;;
    esac
    send_keys "$win" Escape
    expect_exit 27 15
}

case_space_held() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    xdotool keydown space
    seen=$(centre_classes "$win" 24 0.05)
    xdotool keyup space
    note "with Space held:" $(echo "$seen" | cut -d' ' -f1)
    set -- $(echo "$seen" | count_classes)
    if [ "$1" -eq 0 ] || [ "$2" -eq 0 ]; then
        echo "$seen" >&2
        fail "with Space held, $1 of 24 samples showed the cube and $2 the sphere at the centre; expected both"
    fi
    sleep 0.3
    expect_settled "$win" "after the release of Space"
    send_keys "$win" Escape
    expect_exit 27 15
}

case_space_tap() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    for tap in 1 2 3; do
        # Paused, the press and the release reach the program together, as
        # for a quick tap: key-down in pass N, its WM_CHAR in pass N + 1
        # (posted messages come first), key-up in pass N + 2. Space is down
        # in passes N + 1 and N + 2: two flips.
        app_pause
        xdotool key --delay 0 space
        sleep 0.3
        app_resume
        sleep 0.3
        seen=$(centre_classes "$win" 3 0.05)
        note "after tap $tap:" $(echo "$seen" | cut -d' ' -f1)
        if echo "$seen" | grep -qv '^cube'; then
            echo "$seen" >&2
            fail "after tap $tap the cube is not in front at the centre (GL_LESS expected after two flips)"
        fi
    done
    send_keys "$win" Escape
    expect_exit 27 15
}

case_space_stuck() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    xdotool keydown space
    sleep 0.3
    # Minimising takes the focus away; the release then goes nowhere near
    # the program.
    xdotool windowminimize --sync "$win"
    xdotool keyup space
    sleep 0.3
    focus_window "$win"
    sleep 0.3
    set -- $(centre_classes "$win" 24 0.05 | count_classes)
    note "Space released outside the window: $1 cube and $2 sphere samples of 24"
    [ "$1" -gt 0 ] && [ "$2" -gt 0 ] || fail "the frames stopped alternating: Space was released for the program"
    xdotool key --delay 30 space
    sleep 0.3
    expect_settled "$win" "after Space was pressed and released in the window"
    send_keys "$win" Escape
    expect_exit 27 15
}

case_display_mode_failed() {
    key=$1
    box=$(wait_titled Error 30) || exit 1
    note "message box \"$(window_title "$box")\" (window $box)"
    main=$(app_windows "$title_regex")
    [ -z "$main" ] || fail "the program's window exists while the box is shown"
    send_keys "$box" "$key"

    win=$(wait_window "$title_regex" 30) || exit 1
    [ -z "$(windows_titled Error)" ] || fail "the message box is still there after $key"
    check_window "$win"
    result=$(sample_centre "$win" "$e2e_work/after_box.png")
    note "centre pixel: $result"
    case $result in
    cube*) ;;
    *)
        keep_image "$e2e_work/after_box.png" "e2e_${program}_${case}.png"
        fail "the window does not show the scene after the box"
        ;;
    esac
    send_keys "$win" Escape
    expect_exit 27 15
}

case_full_screen() {
    win=$(wait_window "$title_regex" 30) || exit 1
    [ -z "$(windows_titled Error)" ] || fail "the \"Display mode failed\" box is shown"
    info=$(xwininfo -id "$win")
    geometry=$(echo "$info" | sed -n 's/^ *-geometry *//p')
    extents=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')
    note "window geometry $geometry, frame extents ${extents:-none}"
    case $geometry in
    800x600+0+0) ;;
    *) fail "the window is not 800x600 at 0,0: $geometry" ;;
    esac
    [ -z "$extents" ] || [ "$extents" = "0,0,0,0" ] || fail "the window has a frame: $extents"
    result=$(sample_centre "$win" "$e2e_work/full_screen.png")
    note "centre pixel: $result"
    case $result in
    cube*) ;;
    *) fail "the window does not show the scene: $result" ;;
    esac
    send_keys "$win" Escape
    expect_exit 27 15
}

case $case in
display_mode_failed_* | full_screen) app_start "$binary" --full-screen ;;
*) app_start "$binary" ;;
esac
case $case in
window) case_window ;;
picture) case_picture ;;
escape) case_escape ;;
close) case_close ;;
alt_f4) case_alt_f4 ;;
space_held) case_space_held ;;
space_tap) case_space_tap ;;
space_stuck) case_space_stuck ;;
display_mode_failed_return) case_display_mode_failed Return ;;
display_mode_failed_escape) case_display_mode_failed Escape ;;
full_screen) case_full_screen ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $program $case"
