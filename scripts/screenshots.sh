#!/bin/bash
# Makes the README's pictures: for each program a screenshot,
# docs/images/<program>.png, and a short animation of real frames,
# docs/images/<program>.gif. Each program runs in a display of its own
# (scripts/with-display.sh), driven only through its own controls, with real
# key presses and mouse moves (xdotool), and ends with Escape.
#
# Another run on the same build makes the same files, byte for byte: no
# frame depends on how fast the program or the machine runs. The program is
# held (gdb) before its first frame while P is pressed, so the animation is
# paused from the first frame on. The window is read only while paused, when
# every pass draws the same frame. To move the animation on, a burst of input
# is sent while the process is stopped (SIGSTOP) and taken in order once it
# goes on: P resumes, other key messages (Shift) each let one frame go by,
# and P pauses again; the loop takes one message a pass, so a burst moves the
# animation on by the same number of frames every time (how many follows the
# layer's messages for those keys). Space is pressed while paused, until the
# title says that the state has changed; mouse moves turn the mirror's camera
# while paused, one at a time.
#   depth_compare   16 frames with GL_LESS, Space, 16 with GL_ALWAYS, Space,
#                   16 with GL_LESS, a burst (P, 3 Shifts, P) apart;
#   cutting_plane   the first frames, while the cut face looks at the viewer:
#                   12 with the cut on, Space, 12 off, Space, 12 on, a burst
#                   (P, P) apart;
#   stencil_mirror  the torus turned a little and paused, the camera near
#                   (pointer at the window's top) circling the scene once by
#                   90 mouse moves, three a frame: the last frame leads into
#                   the first.
# The two tumbling cubes have no short period (the first pose comes back
# after 3600 degrees of spin), so four frames blending the last into the
# first close those loops. Their animations are cropped to the cube and sphere and
# captioned with the state, in the programs' own terms; the mirror's is
# cropped to the floor and torus and scaled down.
# Needs gdb, xdotool and ImageMagick with the DejaVu fonts (scripts/deps.sh).
# Takes about a minute and a half once built.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; built first)
#   or:  scripts/screenshots.sh --in-display BINARY IMAGE [ANIMATION]
#        (in a display already running: one program, its picture and, if
#        named, its animation; with no animation, and no gdb, the picture is
#        of whatever frame the program has reached when it is paused)
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --in-display ]; then
    [ $# -ge 3 ] || { echo "usage: $0 --in-display BINARY IMAGE [ANIMATION]" >&2; exit 2; }
    . "$source_dir/tests/e2e/lib.sh"
    . "$source_dir/scripts/lib/pictures.sh"
    e2e_setup
    binary=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
    image=$3
    animation=${4:-}
    program=$(basename "$binary")
    font=DejaVu-Sans
    # xdotool's gap between the events of one burst: events with the same
    # time stamp would be taken for a key's auto-repeat.
    gap=15

    # Held start: gdb stops the program at its first scene_render, its window
    # shown; P is pressed then, so the first pass pauses after one frame.
    hand=$e2e_work/hand
    mkdir "$hand"
    xdotool mousemove 0 0
    if [ -n "$animation" ] || command -v gdb >/dev/null 2>&1; then
        command -v gdb >/dev/null 2>&1 || fail "gdb is needed for the animations (scripts/deps.sh installs it)"
        (cd "$(dirname "$binary")" &&
            exec gdb -q -nx -batch -ex 'set pagination off' -ex 'set debuginfod enabled off' -ex 'break scene_render' -ex run \
                -ex "shell touch $hand/held; for i in \$(seq 300); do [ -e $hand/go ] && break; sleep 0.1; done" \
                -ex delete -ex detach --args "$binary") \
            >"$e2e_work/gdb.log" 2>&1 &
        gdb_pid=$!
        for try in $(seq 1 300); do
            [ -e "$hand/held" ] && break
            sleep 0.1
        done
        [ -e "$hand/held" ] || { cat "$e2e_work/gdb.log" >&2; fail "$program did not reach its first frame under gdb within 30 s"; }
        # gdb's one child is the program (its shell has exec'd it).
        app_pid=$(pgrep -P "$gdb_pid" | head -n 1)
        [ -n "$app_pid" ] || { cat "$e2e_work/gdb.log" >&2; fail "gdb did not start $program"; }
    else
        app_start "$binary"
    fi
    # The window, framed by the window manager (the program may be held
    # before its first frame: nothing is drawn yet).
    win=""
    for try in $(seq 1 300); do
        win=$(app_windows '' | head -n 1)
        [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
        win=""
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window of $program within 30 s"
    focus_window "$win"
    xdotool key p
    if [ -e "$hand/held" ]; then
        sleep 0.2
        touch "$hand/go"
        wait "$gdb_pid" || { cat "$e2e_work/gdb.log" >&2; fail "gdb did not let $program go"; }
    fi

    # settle PREVIOUS OUT: waits (10 s at most) for the paused frame that
    # differs from PREVIOUS (a file, or "" for any) and keeps it as OUT: two
    # captures alike with the paused title read between them.
    settle() {
        local previous=$1 out=$2 title
        for try in $(seq 1 100); do
            screenshot "$win" "$e2e_work/a.ppm" || { sleep 0.1; continue; }
            title=$(window_title "$win")
            screenshot "$win" "$e2e_work/b.ppm" || { sleep 0.1; continue; }
            case $title in
            *"[stage "*)
                if cmp -s "$e2e_work/a.ppm" "$e2e_work/b.ppm" &&
                    { [ -z "$previous" ] || ! cmp -s "$e2e_work/a.ppm" "$previous"; }; then
                    mv "$e2e_work/a.ppm" "$out"
                    last_capture=$out
                    return 0
                fi
                ;;
            esac
            sleep 0.1
        done
        fail "no new paused frame of $program within 10 s (title: $title)"
    }

    # burst PREVIOUS OUT XDOTOOL-ARGS...: the input, sent while the process
    # is stopped, then the next paused frame.
    burst() {
        local previous=$1 out=$2
        shift 2
        app_pause
        xdotool "$@"
        sleep 0.05
        app_resume
        settle "$previous" "$out"
    }

    # state: the scene's flag as the paused title names it: depth_compare's
    # stage 2 is named by the depth function, cutting_plane's (Left, then
    # Right back to the whole frame) by the cut.
    state() {
        local title
        if [ "$program" = depth_compare ]; then
            title=$(window_title "$win")
        else
            xdotool key Left
            for try in $(seq 1 50); do
                title=$(window_title "$win")
                case $title in *"[stage 2/"*) break ;; esac
                sleep 0.1
            done
            xdotool key Right
            for try in $(seq 1 50); do
                case $(window_title "$win") in *"[stage 3/"*) break ;; esac
                sleep 0.1
            done
        fi
        case $title in
        *"GL_LESS]"*) echo GL_LESS ;;
        *"GL_ALWAYS]"*) echo GL_ALWAYS ;;
        *"[stage 2/3: square"*) echo on ;;
        *"the cut is off]"*) echo off ;;
        *) echo "?" ;;
        esac
    }

    # press_space: Space held for a moment, as often as it takes for the
    # state to change (it flips on every pass that sees it down).
    press_space() {
        local before after
        before=$(state)
        for try in $(seq 1 20); do
            xdotool keydown space
            sleep 0.03
            xdotool keyup space
            sleep 0.2
            after=$(state)
            [ "$after" != "$before" ] && [ "$after" != "?" ] && return 0
        done
        fail "Space did not change $program's state ($before)"
    }

    frames=$e2e_work/frames
    mkdir "$frames"
    frame() { echo "$frames/$(printf %03d "$1").ppm"; }
    : >"$frames/states"
    count=0
    # record KEYS... (xdotool arguments): one frame more.
    last_capture=""
    record() {
        count=$((count + 1))
        if [ "$count" -eq 1 ] && [ $# -eq 0 ]; then
            settle "" "$(frame 1)"
        else
            burst "$last_capture" "$(frame "$count")" "$@"
        fi
        echo "$flag" >>"$frames/states"
    }
    flag=$(state)
    # With no animation asked for, the one frame the program paused at.
    # frames_of N: N frames more, a burst (step) apart; the first of all is
    # the frame the program paused at. flip: Space, and the new state.
    frames_of() {
        for n in $(seq 1 "$1"); do
            # shellcheck disable=SC2086
            if [ "$count" -eq 0 ]; then record; else record $step; fi
        done
    }
    flip() {
        press_space
        flag=$(state)
    }
    case ${animation:+$program} in
    "")
        record
        ;;
    depth_compare)
        step="key --delay $gap p shift shift shift p"
        frames_of 16
        flip
        frames_of 16
        flip
        frames_of 16
        ;;
    cutting_plane)
        step="key --delay $gap p p"
        frames_of 12
        flip
        frames_of 12
        flip
        frames_of 12
        ;;
    stencil_mirror)
        # The torus is turned from its upright start by a burst of P, 100
        # Shifts and P, and stays paused: each mouse move then turns the
        # camera by 4 degrees and changes nothing else. The camera's distance
        # follows the pointer's height in the top 100 pixels: 12 is next to
        # the nearest; the first move sets it. Three moves a frame, 31 frames:
        # 90 moves turn the camera once round, frame 31 is frame 1 again.
        flag=""
        x=200
        y=12
        shifts=$(printf ' shift%.0s' $(seq 1 100))
        # shellcheck disable=SC2086
        burst "" "$e2e_work/start.ppm" key --delay "$gap" p $shifts p
        burst "$last_capture" "$e2e_work/start.ppm" mousemove --window "$win" "$x" "$y"
        for n in $(seq 1 31); do
            for m in 1 2; do
                x=$((x + 4))
                burst "$last_capture" "$e2e_work/move$m.ppm" mousemove --window "$win" "$x" "$y"
            done
            x=$((x + 4))
            record mousemove --window "$win" "$x" "$y"
        done
        ;;
    esac

    # The picture: for the cubes the last frame before the first Space, the
    # cube turned, the cut open or the sphere round the cube; stencil_mirror's
    # first frame.
    picture=1
    if [ "$program" != stencil_mirror ] && [ -n "$animation" ]; then
        first_state=$(head -n 1 "$frames/states")
        picture=$(awk -v s="$first_state" '$0 != s { exit } { n = NR } END { print n }' "$frames/states")
    fi
    mkdir -p "$(dirname "$image")"
    png_of "$(frame "$picture")" "$image" || fail "could not write $image"
    echo "screenshot of $program: $image (frame $picture)"

    if [ -n "$animation" ]; then
        list=()
        last=$count
        if [ "$program" = stencil_mirror ]; then
            # Frame 31 is where frame 1 would come again: how far apart the two
            # are says whether the loop closes.
            last=$((count - 1))
            echo "stencil_mirror: the frame after the last against the first: $(compare -metric RMSE \
                "$(frame "$count")" "$(frame 1)" null: 2>&1) (RMSE of 65535)"
            for n in $(seq 1 "$last"); do
                list+=("$(frame "$n")")
            done
            delay=12
            options=(-crop 680x556+60+44 +repage -resize 42% +dither -colors 64 -fuzz 2%)
        else
            # The cube and sphere, with a band below naming the state.
            caption_frame() { # IN OUT STATE
                case $3 in
                GL_LESS) caption=("glDepthFunc(GL_LESS)" "the nearer cube hides the sphere") ;;
                GL_ALWAYS) caption=("Space → glDepthFunc(GL_ALWAYS)" "the sphere, drawn second, paints over the cube") ;;
                on) caption=("cut on" "a square window opens in the cube's face") ;;
                off) caption=("Space → cut off" "the face is whole, the sphere hidden") ;;
                esac
                convert "$1" -crop 320x320+240+140 +repage -background black -gravity south \
                    -splice 0x40 -font "$font" -fill white -pointsize 14 -annotate +0+21 "${caption[0]}" \
                    -pointsize 12 -annotate +0+4 "${caption[1]}" "$2" || fail "could not caption $1"
            }
            for n in $(seq 1 "$last"); do
                caption_frame "$(frame "$n")" "$frames/captioned$n.ppm" "$(sed -n "${n}p" "$frames/states")"
                list+=("$frames/captioned$n.ppm")
            done
            # The tumble has no short period, so no real frame leads back into
            # the first: four frames blending the last into the first close
            # the loop without a jump, named as the first frame is.
            convert "$(frame "$last")" "$(frame 1)" -morph 4 "$frames/fade%d.ppm" || fail "could not blend the loop"
            for n in 1 2 3 4; do
                caption_frame "$frames/fade$n.ppm" "$frames/captioned_fade$n.ppm" "$first_state"
                list+=("$frames/captioned_fade$n.ppm")
            done
            delay=8
            options=(+dither -colors 128 -fuzz 1%)
        fi
        convert -delay "$delay" -loop 0 "${list[@]}" "${options[@]}" -layers OptimizeTransparency "$animation" ||
            fail "could not make $animation"
        echo "animation of $program: $animation ($(du -k "$animation" | cut -f1) KB, ${#list[@]} frames)"
    fi
    send_keys "$win" Escape
    for try in $(seq 1 150); do
        app_running || break
        sleep 0.1
    done
    app_running && fail "$program did not end on Escape"
    app_pid=""
    exit 0
fi

build_dir=${1:-$source_dir/build}
"$source_dir/scripts/deps.sh" || exit 1
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)" --target depth_compare cutting_plane stencil_mirror \
    stencil_mirror_images || exit 1

status=0
for program in depth_compare cutting_plane stencil_mirror; do
    binary=$build_dir/bin/$program
    [ -x "$binary" ] || continue
    "$source_dir/scripts/with-display.sh" "$0" --in-display "$binary" \
        "$source_dir/docs/images/$program.png" "$source_dir/docs/images/$program.gif" || status=1
done
exit $status
