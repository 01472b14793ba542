#!/bin/bash
# Makes the README's pictures: for each program a screenshot,
# docs/images/<program>.png, and a short animation of real frames,
# docs/images/<program>.gif. Each program runs in a display of its own
# (scripts/with-display.sh) and ends with Escape. The script sets the views
# itself, so that another run gives the same pictures:
#   stencil_mirror  the pointer near the window's top edge (the camera at its
#                   nearest), the animation circling the scene with the mouse;
#   cutting_plane   the first frames, where the cut face looks at the viewer:
#                   of those, the one with the most of the yellow sphere
#                   showing through, and the run of frames that shows most;
#   depth_compare   of the first frames, the one with the most colours;
#                   the animation switches to GL_ALWAYS halfway.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; built first)
#   or:  scripts/screenshots.sh --in-display BINARY IMAGE [ANIMATION]
#        (in a display already running: one program, its picture and, if
#        named, its animation)
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --in-display ]; then
    [ $# -ge 3 ] || { echo "usage: $0 --in-display BINARY IMAGE [ANIMATION]" >&2; exit 2; }
    . "$source_dir/tests/e2e/lib.sh"
    e2e_setup
    binary=$2
    image=$3
    animation=${4:-}
    program=$(basename "$binary")
    app_start "$binary"
    slice=0.04
    if [ "$program" = cutting_plane ]; then
        # The cut face looks at the viewer in the first frames only: the
        # program is stopped as soon as its window is there, and goes on in
        # short slices.
        for try in $(seq 1 300); do
            [ -n "$(app_windows '' | head -n 1)" ] && break
            sleep 0.02
        done
        app_pause
        slice=0.01
    fi
    win=$(wait_window '' 30) || exit 1
    app_resume
    focus_window "$win"
    [ "$program" = cutting_plane ] && app_pause

    # The mirror: the camera's distance follows the cursor's height in the
    # top 100 pixels; 12 is next to the nearest.
    mirror_x=400
    mirror_y=12
    [ "$program" = stencil_mirror ] && xdotool mousemove --window "$win" "$mirror_x" "$mirror_y" && sleep 0.5

    # depth_compare: Space flips the depth function on every frame it is
    # held, so it is tapped until the sphere, drawn second, covers the
    # middle of the cube (GL_ALWAYS).
    switch_to_always() {
        for try in $(seq 1 30); do
            app_resume
            xdotool keydown space
            sleep 0.02
            xdotool keyup space
            sleep 0.2
            app_pause
            capture "$win" "$e2e_work/switch.png"
            set -- $(pixel "$e2e_work/switch.png" 400 300)
            [ $(($1 - $3)) -le 10 ] && [ $(($3 - $1)) -le 10 ] && [ "$1" -ge 40 ] && return 0
        done
        note "the sphere did not come in front"
    }

    # Real frames: the program runs for a short slice, is stopped, and the
    # window is captured; the mirror's camera turns by one step of the mouse
    # (4 degrees) between frames. cutting_plane's cut face turns away for
    # long stretches, so it gets twice the frames to choose from.
    length=45
    frames=$length
    [ "$program" = cutting_plane ] && frames=$((2 * length))
    for n in $(seq 1 "$frames"); do
        [ "$program" = depth_compare ] && [ "$n" -eq $((length / 2 + 1)) ] && switch_to_always
        if [ "$program" = stencil_mirror ] && [ "$n" -gt 1 ]; then
            mirror_x=$((mirror_x + 3))
            xdotool mousemove --window "$win" "$mirror_x" "$mirror_y"
        fi
        app_resume
        sleep "$slice"
        app_pause
        capture "$win" "$e2e_work/frame$(printf %03d "$n").png"
    done
    app_resume

    # The picture and the animation's first frame.
    frame() { echo "$e2e_work/frame$(printf %03d "$1").png"; }
    picture=1
    first=1
    case $program in
    cutting_plane)
        # The most of the yellow sphere seen through the cut: the cut face
        # looking at the viewer; the animation is the run of frames that
        # shows the most of it.
        for n in $(seq 1 "$frames"); do
            count_pixels "$(frame "$n")" 250 150 300 300 'r >= 100 && g >= 100 && b <= 60 && (r - g)^2 <= 400'
        done >"$e2e_work/yellow"
        picture=$(awk 'BEGIN { best = -1 } $1 > best { best = $1; n = NR } END { print n + 0 }' "$e2e_work/yellow")
        [ "$picture" -ge 1 ] || picture=1
        first=$(awk -v l="$length" 'BEGIN { best = -1 } { y[NR] = $1 } END {
            for (s = 1; s + l - 1 <= NR; ++s) { t = 0; for (i = s; i < s + l; ++i) t += y[i]; if (t > best) { best = t; f = s } }
            print f + 0 }' "$e2e_work/yellow")
        [ "$first" -ge 1 ] || first=1
        ;;
    depth_compare)
        # GL_LESS: of the frames before the switch, the one with the most colours.
        best=-1
        for n in $(seq 1 $((length / 2))); do
            colours=$(convert "$(frame "$n")" -format '%k' info: 2>/dev/null || echo 0)
            [ "$colours" -gt "$best" ] && best=$colours && picture=$n
        done
        ;;
    esac
    mkdir -p "$(dirname "$image")"
    cp "$(frame "$picture")" "$image" || exit 1
    echo "screenshot of $program: $image (frame $picture)"

    if [ -n "$animation" ]; then
        list=""
        for n in $(seq "$first" $((first + length - 1))); do
            list="$list $(frame "$n")"
        done
        # shellcheck disable=SC2086
        convert -delay 8 -loop 0 $list -resize 400x300 -fuzz 3% -colors 96 -layers Optimize "$animation" ||
            fail "could not make $animation"
        echo "animation of $program: $animation ($(du -k "$animation" | cut -f1) KB, from frame $first)"
    fi
    send_keys "$win" Escape
    app_wait_exit 15 || fail "$program did not end on Escape"
    exit 0
fi

build_dir=${1:-$source_dir/build}
"$source_dir/scripts/deps.sh" || exit 1
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)" || exit 1

status=0
for program in depth_compare cutting_plane stencil_mirror; do
    binary=$build_dir/bin/$program
    [ -x "$binary" ] || continue
    "$source_dir/scripts/with-display.sh" "$0" --in-display "$binary" \
        "$source_dir/docs/images/$program.png" "$source_dir/docs/images/$program.gif" || status=1
done
exit $status
