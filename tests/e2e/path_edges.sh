#!/bin/bash
# End-to-end tests of the edges of paths, image files and message boxes.
# Usage: path_edges.sh CASE BINARY
#   deep_folder BINARY (stencil_mirror)
#             copied with its images into a folder whose path is nearly the
#             longest the system gives for an executable, it finds them
#             there (image_folders.sh beside_executable); with waterenv.bmp a
#             link to nothing, the message names the whole folder and says
#             the file is a link to a missing file
#   locale_box BINARY (stencil_mirror)
#             started from a folder named with a non-ASCII character and
#             holding no images: under LANG=C the box shows the folder's line
#             whole (a box at least as wide as under C.UTF-8, where the
#             character is shown as itself), not cut at that character
#   no_window_manager_return, no_window_manager_escape BINARY (depth_compare)
#             -f in a bare Xvfb of the test's own, with no window manager and
#             no 800 x 600 mode: Return or Escape, with the pointer nowhere
#             near it, dismisses the "Error" box; the program then runs in a
#             window and Escape ends it with 27
# Exit code 77: skipped, as there is no display (the first two cases).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 2 ] || { echo "usage: $0 CASE BINARY" >&2; exit 2; }
case=$1
binary=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }

need_display() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
        . "$here/../support/skip.sh"; skip_test
    fi
}

e2e_setup

# make_deep_folder LENGTH: makes a folder in e2e_work whose absolute path is
# LENGTH bytes; prints it.
make_deep_folder() {
    deep=$e2e_work/deep
    while [ $((${#deep} + 201)) -le "$1" ]; do
        deep=$deep/$(printf 'd%.0s' $(seq 200))
    done
    rest=$(($1 - ${#deep} - 1))
    [ "$rest" -gt 0 ] && deep=$deep/$(printf 'e%.0s' $(seq "$rest"))
    mkdir -p "$deep" || fail "cannot make a folder of ${#deep} bytes"
    echo "$deep"
}

case_deep_folder() {
    need_display
    program=${binary##*/}
    # The executable's path stays below the system's 4096 bytes.
    deep=$(make_deep_folder $((4095 - ${#program} - 1))) || exit 1
    case $deep in "$e2e_work"/deep/*) ;; *) fail "no deep folder: \"$deep\"" ;; esac
    cp "$binary" "$(dirname "$binary")/chess.bmp" "$(dirname "$binary")/waterenv.bmp" "$deep/" ||
        fail "cannot copy the program into the deep folder"
    note "the program in a folder of ${#deep} bytes"
    mkdir "$e2e_work/elsewhere"
    bash "$here/image_folders.sh" beside_executable "$deep/$program" "$e2e_work/elsewhere" ||
        fail "the program in a folder of ${#deep} bytes does not find its images beside it"

    rm "$deep/waterenv.bmp"
    ln -s gone.bmp "$deep/waterenv.bmp"
    app_start "$deep/$program"
    box=$(wait_titled stencil_mirror 30) || exit 1
    grep -qF "\"waterenv.bmp\" could not be loaded from the folder \"$deep\": it is a symbolic link to \"gone.bmp\", which is missing (No such file or directory)." "$app_log" ||
        fail "the message does not name the whole folder and the link to a missing file"
    note "the link to nothing is reported in the folder of ${#deep} bytes"
    send_keys "$box" Return
    win=$(wait_window '^Chapter 12 OpenGL Buffers Example 3: Stencil Buffer$' 30) || exit 1
    send_keys "$win" Escape
    expect_exit 27 15
}

# box_width LANG: sets width to that of the box the program shows, started
# under LANG.
box_width() {
    LANG=$1 LC_ALL='' LC_CTYPE='' app_start "$folder/$(basename "$binary")"
    box=$(wait_titled stencil_mirror 30) || exit 1
    width=$(client_geometry "$box" | cut -d' ' -f3)
    grep -qF "$folder" "$app_log" || fail "stderr does not name $folder whole"
    kill "$app_pid"
    app_wait_exit 10 || fail "the program did not end on SIGTERM"
}

case_locale_box() {
    need_display
    # The folder's line is the message's longest, by far.
    folder=$e2e_work/caf$(printf '\303\251')_$(printf 'x%.0s' $(seq 120))
    mkdir "$folder" && cp "$binary" "$folder/" || fail "cannot make $folder"
    box_width C.UTF-8
    utf8=$width
    box_width C
    plain=$width
    note "box width: $utf8 under C.UTF-8, $plain under C"
    [ "$plain" -ge "$utf8" ] || fail "under LANG=C the box is narrower ($plain) than under C.UTF-8 ($utf8): its text is cut"
}

# Starts an X server of the test's own with no window manager and exports
# DISPLAY; Xvfb chooses a free display number itself.
start_bare_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$e2e_work/display" 2>"$e2e_work/xvfb.log" &
    xvfb_pid=$!
    trap 'e2e_cleanup; kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null' EXIT
    for _ in $(seq 100); do
        number=$(head -n 1 "$e2e_work/display" 2>/dev/null)
        if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
            export DISPLAY=":$number"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "Xvfb did not start: $(cat "$e2e_work/xvfb.log")"
}

# Prints the id of the top-level window titled exactly $1, if any.
top_level_titled() {
    xwininfo -root -children 2>/dev/null | sed -n "s/^ *\(0x[0-9a-f]*\) \"$1\": .*/\1/p" | head -n 1
}

case_no_window_manager() {
    key=$1
    start_bare_display
    xdotool mousemove 0 0
    app_start "$binary" -f
    for _ in $(seq 300); do
        box=$(top_level_titled Error)
        [ -n "$box" ] && break
        app_running || fail "the program ended before its box appeared"
        sleep 0.1
    done
    [ -n "$box" ] || fail "no box titled \"Error\" within 30 s"
    # Pressed once the box has the focus, as a user would see it first; a
    # box that never gets it is found out by the key below.
    for _ in $(seq 100); do
        [ "$(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null)")" = "$box" ] && break
        sleep 0.1
    done
    note "box $box; the focus on $(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null)")"
    xdotool key "$key"
    for _ in $(seq 100); do
        [ -z "$(top_level_titled Error)" ] && break
        sleep 0.1
    done
    [ -z "$(top_level_titled Error)" ] || fail "the box is still there after $key"
    note "$key dismissed the box"
    for _ in $(seq 300); do
        win=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        app_running || fail "the program ended after the box"
        sleep 0.1
    done
    [ -n "$win" ] || fail "the program's window did not appear within 30 s"
    xdotool windowfocus --sync "$win"
    xdotool key Escape
    expect_exit 27 15
}

case $case in
deep_folder) case_deep_folder ;;
locale_box) case_locale_box ;;
no_window_manager_return) case_no_window_manager Return ;;
no_window_manager_escape) case_no_window_manager Escape ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "PASS: path edges $case"
