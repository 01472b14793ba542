#!/bin/bash
# End-to-end tests of where stencil_mirror finds its images, and of an
# installed tree.
# Usage: image_folders.sh CASE ARG...
#   beside_executable BINARY FOLDER
#             started in FOLDER (the repository's top), which holds no
#             images, the program takes those beside BINARY: no message, a
#             textured floor, Escape ends it with 27
#   bad_in_working_directory BINARY
#             a bad waterenv.bmp in the working directory is reported with
#             that folder and not skipped for the good one beside BINARY
#   installed BUILD_DIR
#             cmake --install into a scratch prefix; the installed programs
#             run from another folder, stencil_mirror with its textures
#   unpacked ROOT
#             the programs under ROOT/usr (a .deb unpacked with dpkg -x) run
#             from another folder, stencil_mirror with its textures
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -ge 2 ] || { echo "usage: $0 CASE ARG..." >&2; exit 2; }
case=$1
shift
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
    . "$here/../support/skip.sh"; skip_test
fi

e2e_setup
mirror_title='^Chapter 12 OpenGL Buffers Example 3: Stencil Buffer$'

# expect_textured BINARY: started in app_cwd, stencil_mirror shows no
# message and draws the floor and the torus with their textures.
expect_textured() {
    app_start "$1"
    win=$(wait_window "$mirror_title" 30) || exit 1
    [ -z "$(windows_titled stencil_mirror)" ] || fail "a message box is shown"
    [ -s "$app_log" ] && fail "the program reported something"
    focus_window "$win"
    # Near the top edge: the camera close, the floor large.
    xdotool mousemove --window "$win" 400 15
    sleep 1
    shot=$e2e_work/textured.png
    app_pause
    capture "$win" "$shot"
    app_resume
    # The dark squares are brown (red well above blue), the torus sky blue;
    # untextured, both would be grey or white.
    brown=$(count_pixels "$shot" 0 0 800 600 'r > b + 20 && r > 40')
    blue=$(count_pixels "$shot" 0 0 800 600 'b > r + 60')
    note "$(basename "$1") in $app_cwd: $brown brown floor pixels, $blue blue torus pixels"
    [ "$brown" -gt 2000 ] && [ "$blue" -gt 2000 ] ||
        { keep_image "$shot" "e2e_image_folders_$case.png"; fail "the floor or the torus is not textured"; }
    send_keys "$win" Escape
    expect_exit 27 15
}

# expect_runs BINARY TITLE: its window comes up from app_cwd; Escape gives 27.
expect_runs() {
    app_start "$1"
    win=$(wait_window "^$2\$" 30) || exit 1
    send_keys "$win" Escape
    expect_exit 27 15
    note "$(basename "$1") ran from $app_cwd"
}

# The installed programs under PREFIX, run from a folder of no importance.
expect_tree_runs() {
    app_cwd=$e2e_work/elsewhere
    mkdir -p "$app_cwd"
    for program in depth_compare cutting_plane stencil_mirror; do
        [ -x "$1/bin/$program" ] || fail "$1/bin/$program is not there"
    done
    expect_textured "$1/bin/stencil_mirror"
    expect_runs "$1/bin/depth_compare" "Depth Buffer Example 1: Depth Comparison Functions"
    expect_runs "$1/bin/cutting_plane" "Depth Buffer Example 2: Cutting Plane"
}

case_beside_executable() {
    for image in chess.bmp waterenv.bmp; do
        [ ! -e "$2/$image" ] || fail "$2 holds $image itself"
    done
    app_cwd=$2
    expect_textured "$1"
}

case_bad_in_working_directory() {
    app_cwd=$e2e_work/bad
    mkdir -p "$app_cwd"
    echo "not an image" >"$app_cwd/waterenv.bmp"
    app_start "$1"
    box=$(wait_titled stencil_mirror 30) || exit 1
    grep -qF "\"waterenv.bmp\" could not be loaded from the folder \"$app_cwd\"" "$app_log" ||
        fail "the message does not name the bad file in $app_cwd"
    note "reported: $(head -n 1 "$app_log")"
    send_keys "$box" Return
    win=$(wait_window "$mirror_title" 30) || exit 1
    # The good image beside the program was not taken instead: only one
    # message, and the torus untextured.
    [ "$(grep -c 'stencil_mirror: ' "$app_log")" -eq 1 ] || fail "more than one message"
    sleep 0.5
    capture "$win" "$e2e_work/bad.png"
    blue=$(count_pixels "$e2e_work/bad.png" 0 0 800 600 'b > r + 60')
    note "$blue blue torus pixels"
    [ "$blue" -lt 200 ] || { keep_image "$e2e_work/bad.png" e2e_image_folders_bad.png; fail "the torus is textured"; }
    send_keys "$win" Escape
    expect_exit 27 15
}

case_installed() {
    prefix=$e2e_work/prefix
    cmake --install "$1" --prefix "$prefix" >"$e2e_work/install.log" 2>&1 ||
        { cat "$e2e_work/install.log" >&2; fail "cmake --install failed"; }
    for image in chess.bmp waterenv.bmp; do
        [ -s "$prefix/share/buffer_demos/$image" ] || fail "$image is not installed"
    done
    # The README's list of what is installed: nothing else at the top of the
    # prefix, a menu entry per program that starts it by its name.
    top=$(cd "$prefix" && find . -mindepth 2 -maxdepth 2 | sed 's#^\./##' | grep -v '^share/doc' | sort | tr '\n' ' ')
    [ "$top" = "bin/cutting_plane bin/depth_compare bin/stencil_mirror share/applications share/buffer_demos " ] ||
        fail "installed at the top of the prefix: $top"
    for program in cutting_plane depth_compare stencil_mirror; do
        grep -qx "Exec=$program" "$prefix/share/applications/$program.desktop" ||
            fail "share/applications/$program.desktop does not start $program by its name"
    done
    expect_tree_runs "$prefix"
}

case $case in
beside_executable) case_beside_executable "$@" ;;
bad_in_working_directory) case_bad_in_working_directory "$1" ;;
installed) case_installed "$1" ;;
unpacked) expect_tree_runs "$1/usr" ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "PASS: image folders $case"
