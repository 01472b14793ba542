#!/bin/bash
# End-to-end tests of the experiment key (E, Shift+E) of one program in the X
# display given by DISPLAY, with real key presses through xdotool.
# Usage: experiments.sh BINARY TITLE CASE
#   cycle  E goes through every experiment in order, each named in the title
#          as "[try: ...]", and after the last back to the plain title;
#          Shift+E from none goes to the last and then to the one before;
#          paused, an experiment renames the stages it changes (and Tab adds
#          the view after the stage), and the paused frame with it differs
#          from the plain one of the same moment as the change says:
#          depth_compare with GL_GREATER draws no cube, cutting_plane with
#          glDrawBuffer(GL_BACK) draws the square in colour,
#          stencil_mirror with an opaque floor shows no reflection through
#          it; Escape then ends the program with exit code 27
#   steps  the short round that the Wine tests run: E, E, Shift+E, Shift+E
#          (back to the plain title), and the paused stage's name as above
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

e2e_program_case "$@"
e2e_setup
title_regex=$(exact_title "$title")

# Each program's experiments in the order E goes through them, the plain
# names of its stages, and the views Tab goes through. The stage check:
# experiment try_index (from 1) at stage try_stage, which it names try_name.
case $program in
depth_compare)
    names=("glDepthFunc(GL_NEVER)" "glDepthFunc(GL_EQUAL)" "glDepthFunc(GL_LEQUAL)" "glDepthFunc(GL_GREATER)"
        "glDepthFunc(GL_NOTEQUAL)" "glDepthFunc(GL_GEQUAL)" "glDepthFunc(GL_ALWAYS)"
        "the sphere drawn before the cube" "glDisable(GL_DEPTH_TEST) in place of GL_ALWAYS")
    stages=("cube" "sphere with GL_LESS")
    views="depth"
    try_index=4 try_stage=1 try_name="cube with GL_GREATER"
    ;;
cutting_plane)
    names=("the square 0.05 outside the face" "the square 0.01 outside the face" "the square 0 outside the face"
        "the square 1 outside the face" "the square 5 outside the face" "glDepthFunc(GL_LEQUAL) for the cube"
        "glDrawBuffer(GL_BACK) for the square" "the square drawn before the sphere")
    stages=("sphere" "square into the depth buffer only" "cube")
    views="depth"
    try_index=2 try_stage=2 try_name="square 0.01 outside the face, into the depth buffer only"
    ;;
stencil_mirror)
    names=("glStencilFunc(GL_ALWAYS, 1, 1) for the reflection" "glCullFace(GL_BACK) for the reflection"
        "glColor4f(1, 1, 1, 0) for the floor" "glColor4f(1, 1, 1, 0.7) for the floor"
        "glColor4f(1, 1, 1, 1) for the floor")
    stages=("floor into the stencil buffer only" "reflection where stencil = 1" "floor blended over it at 40 %"
        "real torus above the floor")
    views="depth stencil"
    try_index=4 try_stage=3 try_name="floor blended over it at 70 %"
    ;;
*)
    echo "FAIL: no experiments known for $program" >&2
    exit 1
    ;;
esac
count=${#names[@]}
stage_count=${#stages[@]}
chosen=0 # the experiment chosen (from 1), 0 for none
paused=0

# The title with experiment $1 (0: none) chosen, before any stage.
try_title() {
    if [ "$1" -eq 0 ]; then
        printf '%s' "$title"
    else
        printf '%s [try: %s]' "$title" "${names[$1 - 1]}"
    fi
}

# " [stage K/N: NAME]" for stage $1 named $2.
stage_part() {
    printf ' [stage %d/%d: %s]' "$1" "$stage_count" "$2"
}

# wait_title WINDOW TEXT [prefix]: waits up to 30 s for the title to be
# TEXT, or with "prefix", to begin with it.
wait_title() {
    local deadline=$((SECONDS + 30)) now
    until now=$(window_title "$1") && if [ -n "${3:-}" ]; then [[ $now == "$2"* ]]; else [ "$now" = "$2" ]; fi; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the title is \"$now\", expected${3:+ to begin with} \"$2\""
        sleep 0.1
    done
}

# key_to WINDOW KEY TEXT [prefix]: sends the key and waits for the title.
key_to() {
    send_keys "$1" "$2"
    wait_title "$1" "$3" "${4:-}"
    note "$2: title \"$(window_title "$1")\""
}

# choose WINDOW INDEX: E (or Shift+E, when that is fewer presses) until
# experiment INDEX (0: none) is chosen, each press's title waited for.
# While paused the stage that follows is not waited for, as its name may
# change with the next frame.
choose() {
    local win=$1 target=$2 key=e step=1
    (((target - chosen + count + 1) % (count + 1) > (chosen - target + count + 1) % (count + 1))) &&
        key=shift+e step=-1
    while [ "$chosen" -ne "$target" ]; do
        chosen=$(((chosen + step + count + 1) % (count + 1)))
        if [ "$paused" -eq 1 ]; then
            key_to "$win" "$key" "$(try_title "$chosen") [stage " prefix
        else
            key_to "$win" "$key" "$(try_title "$chosen")"
        fi
    done
}

# press WINDOW KEY INDEX: one E or Shift+E, which must choose experiment
# INDEX (0: none); the program running.
press() {
    key_to "$1" "$2" "$(try_title "$3")"
    chosen=$3
}

pause() {
    paused=1
    key_to "$1" p "$(try_title "$chosen")$(stage_part "$stage_count" "${stages[stage_count - 1]}")"
}

# Paused, with none chosen: the stage check's experiment, then Left from the
# whole frame down to its stage, which it names, and Tab through the views
# (the view after the stage) and back. Stays at that stage.
stage_with_experiment() {
    local win=$1 stage base view
    choose "$win" "$try_index"
    base=$(try_title "$chosen")
    for ((stage = stage_count - 1; stage > try_stage; stage--)); do
        key_to "$win" Left "$base [stage $stage/$stage_count: " prefix
    done
    key_to "$win" Left "$base$(stage_part "$try_stage" "$try_name")"
    for view in $views; do
        key_to "$win" Tab "$base$(stage_part "$try_stage" "$try_name") [$view]"
    done
    key_to "$win" Tab "$base$(stage_part "$try_stage" "$try_name")"
}

# check_picture WHAT CONDITION...: fails with WHAT, keeping the pictures,
# when the condition (a command) does not hold.
check_picture() {
    local what=$1 kept
    shift
    "$@" && return 0
    for kept in "$e2e_work"/*.png; do
        keep_image "$kept" "e2e_${program}_experiments_$(basename "$kept")"
    done
    fail "$what"
}

# Pixel counts of saved picture $1: the cube's blue-grey in the middle,
# where the cube always is; the torus's water blue (as
# tests/e2e/image_folders.sh counts it, less blue: the floor's 40 % of wood
# and stone over the reflection dims it); all that is not black.
cube_count() {
    count_pixels "$1" 250 150 300 300 'b > r + 20 && b > 30'
}
blue_count() {
    count_pixels "$1" 0 0 800 600 'b > r + 20'
}
lit_count() {
    count_pixels "$1" 0 0 800 600 'r + g + b > 0'
}

# until_count WINDOW COUNTER LIMIT: waits up to 30 s for the picture in
# the window to have at most LIMIT pixels by COUNTER; sets counted.
until_count() {
    local deadline=$((SECONDS + 30))
    while capture "$1" "$e2e_work/tried.png"; do
        counted=$("$2" "$e2e_work/tried.png")
        [ "$counted" -le "$3" ] || [ "$SECONDS" -ge "$deadline" ] && return 0
        sleep 0.2
    done
}

# The paused frame with an experiment against the plain one of the same
# moment (the paused program draws the frame of its pause again each pass).
picture_depth_compare() {
    local win=$1 plain
    capture "$win" "$e2e_work/plain.png"
    plain=$(cube_count "$e2e_work/plain.png")
    choose "$win" 4
    wait_title "$win" "$(try_title 4)$(stage_part 2 "sphere with GL_GREATER")"
    until_count "$win" cube_count 0
    note "the cube's colour in the middle: $plain pixels plain, $counted with glDepthFunc(GL_GREATER)"
    check_picture "the cube is not drawn plain" [ "$plain" -gt 2000 ]
    check_picture "the cube is drawn with glDepthFunc(GL_GREATER)" [ "$counted" -eq 0 ]
    stage_with_experiment "$win"
}

# Stage 2, the square after the sphere (stage 1): with glDrawBuffer(GL_BACK)
# it adds the square in colour, where plain it adds none. The square is
# one-sided: while it is turned away another moment is taken (the program
# resumed and paused again).
picture_cutting_plane() {
    local win=$1 attempt sphere square=0 plain coloured
    coloured="$(try_title 7)$(stage_part 2 "square into the depth and colour buffers")"
    stage_with_experiment "$win"
    choose "$win" 7
    wait_title "$win" "$coloured"
    for attempt in $(seq 1 30); do
        capture "$win" "$e2e_work/tried.png"
        key_to "$win" Left "$(try_title 7)$(stage_part 1 sphere)"
        capture "$win" "$e2e_work/sphere.png"
        sphere=$(lit_count "$e2e_work/sphere.png")
        square=$(($(lit_count "$e2e_work/tried.png") - sphere))
        [ "$square" -gt 300 ] && break
        note "attempt $attempt: the square adds $square pixels of colour; another moment"
        paused=0
        key_to "$win" p "$(try_title 7)"
        pause "$win"
        key_to "$win" Left "$coloured"
    done
    note "with glDrawBuffer(GL_BACK) for the square, stage 2 adds $square pixels of colour to the sphere's $sphere"
    check_picture "the square adds no colour with glDrawBuffer(GL_BACK) at 30 moments" [ "$square" -gt 300 ]
    choose "$win" 0
    wait_title "$win" "$title$(stage_part 1 sphere)"
    key_to "$win" Right "$title$(stage_part 2 "${stages[1]}")"
    capture "$win" "$e2e_work/plain.png"
    plain=$(($(lit_count "$e2e_work/plain.png") - sphere))
    note "plain, stage 2 adds $plain pixels of colour"
    check_picture "plain, the square adds colour" [ "$plain" -eq 0 ]
}

# Stage 3, the floor over the reflection before the real torus is drawn:
# with the opaque floor no reflection shows through it.
picture_stencil_mirror() {
    local win=$1 plain
    key_to "$win" Left "$title$(stage_part 3 "${stages[2]}")"
    capture "$win" "$e2e_work/plain.png"
    plain=$(blue_count "$e2e_work/plain.png")
    key_to "$win" Right "$title$(stage_part 4 "${stages[3]}")"
    stage_with_experiment "$win"
    choose "$win" 5
    wait_title "$win" "$(try_title 5)$(stage_part 3 "floor blended over it at 100 %")"
    until_count "$win" blue_count 0
    note "blue torus pixels through the floor: $plain plain, $counted with glColor4f(1, 1, 1, 1)"
    check_picture "no reflection shows through the plain floor" [ "$plain" -gt 300 ]
    check_picture "the reflection shows through the opaque floor" [ "$counted" -eq 0 ]
}

case_cycle() {
    local index
    for ((index = 1; index <= count; index++)); do
        press "$win" e "$index"
    done
    press "$win" e 0
    press "$win" shift+e "$count"
    press "$win" shift+e $((count - 1))
    choose "$win" 0
    pause "$win"
    "picture_$program" "$win"
}

case_steps() {
    press "$win" e 1
    press "$win" e 2
    press "$win" shift+e 1
    press "$win" shift+e 0
    pause "$win"
    stage_with_experiment "$win"
}

# Where no move of the pointer reaches the window (stencil_mirror's camera
# follows it): the camera stays where it starts.
xdotool mousemove 1270 1010
app_start "$binary"
win=$(wait_window "$title_regex" 30) || exit 1
focus_window "$win"
case $case in
cycle) case_cycle ;;
steps) case_steps ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
send_keys "$win" Escape
expect_exit 27 15
echo "PASS: $program $case"
