#!/bin/bash
# End-to-end tests of the frame stepper (P, Left, Right) of one program in
# the X display given by DISPLAY, with real key presses through xdotool.
# Usage: frame_stepper.sh BINARY TITLE CASE
#   pause          P freezes the picture (frames a second apart are the
#                  same), and the title names the whole frame as the last
#                  stage; P again resumes it, and the picture moves on;
#                  stencil_mirror's camera still follows the mouse while
#                  paused
#   stages         paused, Left steps back through every stage down to the
#                  first (and stays there), Right forward to the whole frame
#                  (and stays there); at each stage the title names it and
#                  the picture is that stage's, in the colour view and, by
#                  Tab, the depth (and stencil) view, its greys on the
#                  whole frame's scale at every stage; Space while paused
#                  renames stage 2 and changes it (depth_compare: GL_ALWAYS,
#                  the sphere over the cube; cutting_plane: the cut off, no
#                  square in the depth); resumed, Left does nothing and the
#                  title has no stage
#   resume_frames  under gdb, pass by pass: the paused passes show the frame
#                  of the pass before the pause, and after the resume every
#                  frame (and spin angle) is that of a run that never paused,
#                  as many passes earlier as were paused
# Exit code 77: skipped, as there is no display (or, for resume_frames, no
# gdb).
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/buffer_view_lib.sh"
. "$here/gdb_passes_lib.sh"

e2e_program_case "$@"
e2e_setup
title_regex=$(exact_title "$title")

# The stages of each program's frame, in order; the last is the whole frame.
case $program in
stencil_mirror)
    stages=("floor into the stencil buffer only" "reflection where stencil = 1" "floor blended over it at 40 %"
        "real torus above the floor")
    views="depth stencil"
    ;;
cutting_plane)
    stages=("sphere" "square into the depth buffer only" "cube")
    views="depth"
    ;;
depth_compare)
    stages=("cube" "sphere with GL_LESS")
    views="depth"
    ;;
*)
    echo "FAIL: no stages known for $program" >&2
    exit 1
    ;;
esac
stage_count=${#stages[@]}

# The title at stage $1 (from 1), with the view suffix $2 if any.
stage_title() {
    printf '%s [stage %d/%d: %s]%s' "$title" "$1" "$stage_count" "${stages[$1 - 1]}" "${2:+ [$2]}"
}

# Waits up to 15 s for window $1 to have the title $2.
wait_title() {
    local tenths=150
    while [ "$(window_title "$1")" != "$2" ]; do
        [ "$tenths" -le 0 ] && fail "the title is \"$(window_title "$1")\", expected \"$2\""
        sleep 0.1
        tenths=$((tenths - 1))
    done
}

same_image() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# Waits up to 15 s for window $1 to show something other than image $2.
wait_moved() {
    for try in $(seq 1 75); do
        capture "$1" "$e2e_work/moved.png"
        same_image "$e2e_work/moved.png" "$2" || return 0
        sleep 0.2
    done
    return 1
}

# The pixels of image $1 that are not black, white in a mask saved as $2.
lit_mask() {
    convert "$1" -alpha off -fill white +opaque black "$2"
}

# How many pixels are lit in image $1; how many are lit in $1 but not in $2.
lit_count() {
    lit_mask "$1" "$e2e_work/mask_a.png"
    convert "$e2e_work/mask_a.png" -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}
lit_only_in() {
    lit_mask "$1" "$e2e_work/mask_a.png"
    lit_mask "$2" "$e2e_work/mask_b.png"
    convert "$e2e_work/mask_a.png" "$e2e_work/mask_b.png" -compose difference -composite \
        "$e2e_work/mask_a.png" -compose multiply -composite -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}

# How many pixels lit in image $1 differ in image $2.
changed_where_lit() {
    lit_mask "$1" "$e2e_work/mask_a.png"
    convert "$1" "$2" -compose difference -composite -alpha off -fill white +opaque black "$e2e_work/mask_b.png"
    convert "$e2e_work/mask_a.png" "$e2e_work/mask_b.png" -compose multiply -composite -colorspace gray \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Pixels of the cube's blue-grey colour, and of the white-lit sphere's grey.
bluish_count() {
    count_pixels "$1" 0 0 800 600 'b > r + 20 && b > 30'
}
grey_count() {
    count_pixels "$1" 0 0 800 600 'r > 0 && r == g && g == b'
}

# check WHAT CONDITION...: fails with WHAT, keeping the pictures of the
# stage, when the condition (a command) does not hold.
check_picture() {
    local what=$1
    shift
    "$@" && return 0
    for kept in "$e2e_work"/stage_*.png; do
        keep_image "$kept" "e2e_${program}_stepper_$(basename "$kept")"
    done
    fail "$what"
}

# Sends key $2 to window $1 and waits for title $3; saves the picture as $4.
key_to() {
    send_keys "$1" "$2"
    wait_title "$1" "$3"
    note "$2: title \"$3\""
    [ -z "${4:-}" ] || capture_settled "$1" "$4"
}

# With the program paused at stage $2: Tab through the other views, each
# saved as stage_$2_VIEW.png, and back to the colour view.
views_at_stage() {
    local win=$1 stage=$2 view
    for view in $views; do
        key_to "$win" Tab "$(stage_title "$stage" "$view")" "$e2e_work/stage_${stage}_$view.png"
        case $view in
        depth) check_picture "stage $stage: the depth view is not a grey picture" \
            all_grey_picture "$e2e_work/stage_${stage}_$view.png" ;;
        stencil) check_picture "stage $stage: the stencil view shows more than marks of value 1" \
            stencil_marks_only "$e2e_work/stage_${stage}_$view.png" ;;
        esac
    done
    key_to "$win" Tab "$(stage_title "$stage")"
}

case_pause() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    capture "$win" "$e2e_work/running.png"
    wait_moved "$win" "$e2e_work/running.png" || fail "the picture does not move before the pause"
    key_to "$win" p "$(stage_title "$stage_count")"
    capture "$win" "$e2e_work/paused.png"
    # Frames over a second (or the few that a loaded machine takes in one).
    start=${EPOCHREALTIME/./}
    for n in 1 2 3 4; do
        [ $((${EPOCHREALTIME/./} - start)) -ge 1000000 ] && break
        sleep 0.3
        capture "$win" "$e2e_work/paused_again.png"
        same_image "$e2e_work/paused.png" "$e2e_work/paused_again.png" || {
            keep_image "$e2e_work/paused.png" "e2e_${program}_stepper_paused.png"
            keep_image "$e2e_work/paused_again.png" "e2e_${program}_stepper_paused_later.png"
            fail "the picture moved while paused"
        }
    done
    note "paused: the same picture for $(((${EPOCHREALTIME/./} - start) / 1000)) ms"
    key_to "$win" p "$title"
    wait_moved "$win" "$e2e_work/paused.png" || fail "the picture did not move on after the resume"
    note "resumed: the picture moves on"
    if [ "$program" = stencil_mirror ]; then
        key_to "$win" p "$(stage_title "$stage_count")" "$e2e_work/paused.png"
        xdotool mousemove --window "$win" 200 20
        wait_moved "$win" "$e2e_work/paused.png" || fail "the camera did not follow the mouse while paused"
        note "paused: the camera follows the mouse"
        wait_title "$win" "$(stage_title "$stage_count")"
        key_to "$win" p "$title"
    fi
    send_keys "$win" Escape
    expect_exit 27 15
}

# The pictures of each program's stages (stage_K.png, stage_K_VIEW.png) for
# one paused animation state, against what each stage draws.
check_stencil_mirror_stages() {
    local mark lit
    mark=$(lit_count "$e2e_work/stage_1_stencil.png")
    note "the floor's stencil mark: $mark pixels"
    check_picture "stage 1: the stencil view shows no mark of the floor" [ "$mark" -gt 1000 ]
    for stage in 2 3 4; do
        check_picture "stage $stage: the stencil view differs from stage 1's" \
            same_image "$e2e_work/stage_${stage}_stencil.png" "$e2e_work/stage_1_stencil.png"
    done
    for stage in 1 2 3 4; do
        lit=$(lit_count "$e2e_work/stage_$stage.png")
        set -- $(lit_only_in "$e2e_work/stage_$stage.png" "$e2e_work/stage_1_stencil.png") \
            $(lit_only_in "$e2e_work/stage_1_stencil.png" "$e2e_work/stage_$stage.png")
        note "stage $stage: $lit pixels lit, $1 of them off the mark; $2 marked pixels unlit"
        case $stage in
        1) check_picture "stage 1: the colour is not only the clear colour" [ "$lit" -eq 0 ] ;;
        2) check_picture "stage 2: not the reflection alone, inside the mark" \
            [ "$lit" -gt 300 -a "$1" -eq 0 -a "$2" -gt $((mark / 2)) ] ;;
        3) check_picture "stage 3: the blended floor does not cover exactly the mark" [ "$1" -eq 0 -a "$2" -eq 0 ] ;;
        4) check_picture "stage 4: no real torus off the floor" [ "$1" -gt 1000 -a "$2" -eq 0 ] ;;
        esac
        # Each pass writes depth wherever it writes colour.
        set -- $(lit_only_in "$e2e_work/stage_${stage}_depth.png" "$e2e_work/stage_$stage.png") \
            $(lit_only_in "$e2e_work/stage_$stage.png" "$e2e_work/stage_${stage}_depth.png")
        check_picture "stage $stage: the depth view is not where the colour is ($1 and $2 pixels apart)" \
            [ "$1" -eq 0 -a "$2" -eq 0 ]
    done
}

check_cutting_plane_stages() {
    local yellow blue
    yellow=$(count_pixels "$e2e_work/stage_1.png" 0 0 800 600 'r > 150 && g > 150 && b < 80')
    blue=$(bluish_count "$e2e_work/stage_1.png")
    note "stage 1: $yellow yellow pixels, $blue of the cube's colour"
    check_picture "stage 1: not the sphere alone" [ "$yellow" -gt 500 -a "$blue" -eq 0 ]
    check_picture "stage 2: the colour is not that of stage 1" same_image "$e2e_work/stage_2.png" "$e2e_work/stage_1.png"
    set -- $(lit_only_in "$e2e_work/stage_1_depth.png" "$e2e_work/stage_1.png") \
        $(lit_only_in "$e2e_work/stage_1.png" "$e2e_work/stage_1_depth.png")
    check_picture "stage 1: the depth view is not where the sphere is" [ "$1" -eq 0 -a "$2" -eq 0 ]
    set -- $(lit_only_in "$e2e_work/stage_2_depth.png" "$e2e_work/stage_2.png")
    note "stage 2: the square adds $1 pixels of depth where no colour is"
    check_picture "stage 2: the depth view does not show the square" [ "$1" -gt 300 ]
    blue=$(bluish_count "$e2e_work/stage_3.png")
    note "stage 3: $blue pixels of the cube's colour"
    check_picture "stage 3: no cube" [ "$blue" -gt 2000 ]
}

check_depth_compare_stages() {
    local grey blue
    grey=$(grey_count "$e2e_work/stage_1.png")
    blue=$(bluish_count "$e2e_work/stage_1.png")
    note "stage 1: $blue pixels of the cube's colour, $grey of the sphere's grey"
    check_picture "stage 1: not the cube alone" [ "$blue" -gt 2000 -a "$grey" -eq 0 ]
    set -- $(lit_only_in "$e2e_work/stage_1_depth.png" "$e2e_work/stage_1.png") \
        $(lit_only_in "$e2e_work/stage_1.png" "$e2e_work/stage_1_depth.png")
    check_picture "stage 1: the depth view is not where the cube is" [ "$1" -eq 0 -a "$2" -eq 0 ]
    # With GL_LESS the sphere, behind the cube, adds only its own grey.
    changed=$(compare -metric AE "$e2e_work/stage_1.png" "$e2e_work/stage_2.png" null: 2>&1)
    grey=$(grey_count "$e2e_work/stage_2.png")
    note "stage 2: $changed pixels changed from stage 1, $grey of the sphere's grey"
    check_picture "stage 2: more than the sphere's grey added to stage 1" [ "$changed" -eq "$grey" ]
    # The stages share the whole frame's grey scale: the sphere leaves the
    # cube's depth as it is, and so its grey.
    set -- $(lit_count "$e2e_work/stage_1_depth.png") \
        $(changed_where_lit "$e2e_work/stage_1_depth.png" "$e2e_work/stage_2_depth.png")
    note "stage 2: $2 of the cube's $1 pixels of depth change grey"
    check_picture "stage 2: the cube's depth changes grey from stage 1" [ "$1" -gt 2000 -a "$2" -eq 0 ]
}

# Holds Space in window $1 for a random moment (the scene flips its flag on
# every pass while Space is held) until the title is $2, 20 tries at most.
space_until() {
    for try in $(seq 1 20); do
        focus_window "$1"
        xdotool keydown space
        sleep 0.$((RANDOM % 3 + 1))
        xdotool keyup space
        sleep 0.3
        [ "$(window_title "$1")" = "$2" ] && break
    done
    wait_title "$1" "$2"
    note "Space: title \"$2\""
}

# depth_compare, paused: Space until stage 2 is the GL_ALWAYS sphere, which
# covers the cube at the centre; stage 1 stays the same cube.
space_depth_compare() {
    local win=$1
    key_to "$win" Right "$(stage_title 2)"
    space_until "$win" "$title [stage 2/2: sphere with GL_ALWAYS]"
    capture_settled "$win" "$e2e_work/stage_2_always.png"
    grey=$(grey_count "$e2e_work/stage_2_always.png")
    set -- $(pixel "$e2e_work/stage_2_always.png" 400 300)
    note "stage 2 with GL_ALWAYS: $grey pixels of the sphere's grey, ($1 $2 $3) at the centre"
    check_picture "stage 2 with GL_ALWAYS: the sphere does not cover the centre" \
        [ "$grey" -gt 2000 -a "$1" -eq "$2" -a "$2" -eq "$3" -a "$1" -ge 40 ]
    key_to "$win" Left "$title [stage 1/2: cube]" "$e2e_work/stage_1_always.png"
    check_picture "stage 1 after Space: not the same cube" same_image "$e2e_work/stage_1_always.png" "$e2e_work/stage_1.png"
}

# cutting_plane, paused at stage 2: Space until the cut is off; stage 2 then
# draws no square, and its depth is stage 1's (of the same frame, whose end
# scales the greys of both).
space_cutting_plane() {
    local win=$1 off
    off="$title [stage 2/3: no square: the cut is off]"
    space_until "$win" "$off"
    key_to "$win" Tab "$off [depth]" "$e2e_work/stage_2_off_depth.png"
    key_to "$win" Left "$(stage_title 1 depth)" "$e2e_work/stage_1_off_depth.png"
    check_picture "stage 2 with the cut off: the depth is not stage 1's" \
        same_image "$e2e_work/stage_2_off_depth.png" "$e2e_work/stage_1_off_depth.png"
    key_to "$win" Tab "$(stage_title 1)"
}

# Pauses the program in window $1 at the whole frame. The square of the
# cutting plane is one-sided: turned away or edge on it draws no depth, and
# then another moment is taken, found at stage 2 (its depth view against its
# colour) and left for the whole frame again by Right.
pause_at_a_moment() {
    local win=$1 square
    for attempt in $(seq 1 20); do
        key_to "$win" p "$(stage_title "$stage_count")"
        [ "$program" = cutting_plane ] || return 0
        key_to "$win" Left "$(stage_title 2)" "$e2e_work/probe.png"
        key_to "$win" Tab "$(stage_title 2 depth)" "$e2e_work/probe_depth.png"
        key_to "$win" Tab "$(stage_title 2)"
        square=$(lit_only_in "$e2e_work/probe_depth.png" "$e2e_work/probe.png")
        if [ "$square" -gt 300 ]; then
            key_to "$win" Right "$(stage_title "$stage_count")"
            return 0
        fi
        note "attempt $attempt: the square draws depth in $square pixels only; resumed for another moment"
        key_to "$win" p "$title"
        sleep 0.$((RANDOM % 9 + 1))
    done
    fail "the square drew no depth at 20 moments"
}

case_stages() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    pause_at_a_moment "$win"
    capture_settled "$win" "$e2e_work/whole.png"
    # Back from the whole frame to the first stage, and no further.
    for ((stage = stage_count - 1; stage >= 1; stage--)); do
        key_to "$win" Left "$(stage_title "$stage")" "$e2e_work/down_$stage.png"
    done
    send_keys "$win" Left
    # On to the whole frame, each stage's views on the way.
    for ((stage = 1; stage <= stage_count; stage++)); do
        if [ "$stage" -gt 1 ]; then
            key_to "$win" Right "$(stage_title "$stage")"
        fi
        capture_settled "$win" "$e2e_work/stage_$stage.png"
        views_at_stage "$win" "$stage"
        [ "$stage" -eq "$stage_count" ] || check_picture "stage $stage: the picture differs from Left's way down" \
            same_image "$e2e_work/stage_$stage.png" "$e2e_work/down_$stage.png"
    done
    check_picture "the whole frame at stage $stage_count differs from the frame at the pause" \
        same_image "$e2e_work/stage_$stage_count.png" "$e2e_work/whole.png"
    # Right at the whole frame stays there, and Left goes one stage back.
    send_keys "$win" Right
    views_at_stage "$win" "$stage_count"
    key_to "$win" Left "$(stage_title $((stage_count - 1)))"
    "check_${program}_stages"
    [ "$program" = stencil_mirror ] || "space_$program" "$win"
    key_to "$win" p "$title"
    # Resumed, Left and Right do nothing; only the view's suffix is shown.
    send_keys "$win" Left Right
    key_to "$win" Tab "$title [depth]"
    for view in $views; do
        send_keys "$win" Tab
    done
    wait_title "$win" "$title"
    send_keys "$win" Escape
    expect_exit 27 15
}

# Sets value to gdb's value of the expression $1 in the stopped program (not
# in a subshell: gdb_do counts its commands).
gdb_value() {
    gdb_do "print $1"
    value=$(echo "$gdb_out" | sed -n 's/^.*\$[0-9]* = //p')
    [ -n "$value" ] || fail "gdb did not print $1"
}

paused_is() {
    gdb_value animation_paused
    [ "$value" = "$1" ]
}

# Saves the frame shown at hit $1 (that of pass $1 - 1) as $2_$1.png and
# sets value to the spin angle then.
frame_at() {
    gdb_run_to "$1"
    capture_settled "$win" "$e2e_work/$2_$1.png"
    gdb_value '(float) spin_angle'
}

case_resume_frames() {
    command -v gdb >/dev/null || { echo "no gdb: skipped"; . "$here/../support/skip.sh"; skip_test; }
    app_dir=$(cd "$(dirname "$binary")" && pwd)
    trap 'gdb_stop; e2e_cleanup' EXIT
    # The paused run: P at pass 20, Left while paused, P again.
    gdb_start
    gdb_run_to 1
    wait_framed "$title_regex" 30
    focus_window "$win"
    gdb_run_to 21
    send_keys "$win" p
    pass_until paused_is true || fail "P did not pause the animation"
    paused_hit=$gdb_hit
    frame_at $((paused_hit + 2)) paused
    frozen_angle=$value
    send_keys "$win" Left
    pass_until view_title_is "$win" "$(stage_title $((stage_count - 1)))" || fail "Left did not go to the stage before"
    gdb_value '(float) spin_angle'
    [ "$value" = "$frozen_angle" ] || fail "the spin angle moved from $frozen_angle to $value while paused"
    send_keys "$win" p
    pass_until paused_is false || fail "P did not resume the animation"
    resumed_hit=$gdb_hit
    held=$((resumed_hit - paused_hit))
    note "paused at hit $paused_hit, resumed at hit $resumed_hit: $held passes held, spin angle $frozen_angle"
    after="1 2 40 120"
    resumed_angles=""
    for k in $after; do
        frame_at $((resumed_hit + k)) resumed
        resumed_angles="$resumed_angles $value"
    done
    gdb_stop
    # A run that never paused, at the passes the paused run's frames match.
    gdb_start
    gdb_run_to 1
    wait_framed "$title_regex" 30
    frame_at "$paused_hit" plain
    plain_frozen=$value
    plain_angles=""
    for k in $after; do
        frame_at $((resumed_hit - held + k)) plain
        plain_angles="$plain_angles $value"
    done
    gdb_stop
    note "spin angles after the resume:$resumed_angles; never paused:$plain_angles"
    [ "$frozen_angle" = "$plain_frozen" ] ||
        fail "paused at spin angle $frozen_angle, where the run that never paused had $plain_frozen"
    [ "$resumed_angles" = "$plain_angles" ] || fail "the spin angles after the resume differ from the run that never paused"
    same_image "$e2e_work/paused_$((paused_hit + 2)).png" "$e2e_work/plain_$paused_hit.png" || {
        keep_image "$e2e_work/paused_$((paused_hit + 2)).png" "e2e_${program}_stepper_paused.png"
        keep_image "$e2e_work/plain_$paused_hit.png" "e2e_${program}_stepper_never_paused.png"
        fail "the paused frame is not the frame of the pass before the pause"
    }
    for k in $after; do
        resumed=$e2e_work/resumed_$((resumed_hit + k)).png
        plain=$e2e_work/plain_$((resumed_hit - held + k)).png
        same_image "$resumed" "$plain" || {
            keep_image "$resumed" "e2e_${program}_stepper_resumed_$k.png"
            keep_image "$plain" "e2e_${program}_stepper_never_paused_$k.png"
            fail "the frame $k passes after the resume differs from the run that never paused"
        }
    done
    note "the paused frame and the frames ${after// /, } passes after the resume match the run that never paused"
}

# Where no move of the pointer reaches the window (stencil_mirror's camera
# follows it): the camera stays where it starts.
xdotool mousemove 1270 1010
[ "$case" = resume_frames ] || app_start "$binary"
case $case in
pause) case_pause ;;
stages) case_stages ;;
resume_frames) case_resume_frames ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $program $case"
