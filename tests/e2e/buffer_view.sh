#!/bin/bash
# End-to-end tests of the buffer view (Tab) of one program in the X display
# given by DISPLAY, with real key presses and mouse moves through xdotool.
# Usage: buffer_view.sh BINARY TITLE CASE
#   cycle           Tab goes colour -> depth -> stencil (stencil_mirror only)
#                   -> colour, the title follows, each view shows what it
#                   should; Space works in the depth view (depth_compare);
#                   Escape (the close box for cutting_plane) still ends the
#                   program in the depth view
#   mirror_stencil  stencil_mirror: the stencil view marks exactly the floor
#                   of the colour view, at a camera set by a real mouse
#                   move, and again after mouse moves made in the stencil
#                   view
#   cut_depth       cutting_plane: in the depth view the cut is nearer than
#                   the face of the cube around it
#   compare_depth   depth_compare: with GL_ALWAYS (set with Space) the depth
#                   view shows the sphere's depth over the whole of its disc,
#                   with GL_LESS the cube's where the two overlap
#   colour_after_views
#                   back at the colour view after a round of the other
#                   views, the frame presented is exactly the one a run
#                   that never left the colour view presents at that pass
# Where a depth or stencil picture is compared with a colour picture, the
# program is stopped and let run in slices too short for more than a few
# frames, so that the two pictures are frames a few passes apart.
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/buffer_view_lib.sh"
. "$here/gdb_passes_lib.sh"

e2e_program_case "$@"

e2e_setup
title_regex=$(exact_title "$title")

# Waits up to $3 seconds for window $1 to have the title $2.
wait_title() {
    tenths=$(($3 * 10))
    while [ "$(window_title "$1")" != "$2" ]; do
        [ "$tenths" -le 0 ] && fail "the title is \"$(window_title "$1")\", expected \"$2\""
        sleep 0.1
        tenths=$((tenths - 1))
    done
    note "title \"$2\""
}

# True when window $1 shows the depth view's all-grey picture, other than
# image $2.
all_grey() {
    capture "$1" "$e2e_work/step.png"
    all_grey_picture "$e2e_work/step.png" && [ "$(compare -metric AE "$e2e_work/step.png" "$2" null: 2>&1)" != 0 ]
}

# With the program stopped in the colour view: saves the frame as $2, sends
# Tab and runs the program on in slices until the depth view's title and
# picture show, and saves that frame as $3. Leaves the program stopped.
colour_then_depth() {
    capture "$1" "$2"
    send_keys "$1" Tab
    step_until "$app_pid" view_title_is "$1" "$title [depth]" || fail "the title did not change to the depth view's"
    step_until "$app_pid" all_grey "$1" "$2" || fail "the depth view did not show"
    cp "$e2e_work/step.png" "$3"
}

# Prints "nonblack grey other" pixel counts of image $1.
census() {
    pixels_of "$1" | awk '{ if ($3 + $4 + $5 == 0) next; if ($3 == $4 && $4 == $5) grey++; else other++; n++ }
        END { print n + 0, grey + 0, other + 0 }'
}

check_view_picture() {
    win=$1
    view=$2
    app_pause
    capture "$win" "$e2e_work/view.png"
    app_resume
    set -- $(census "$e2e_work/view.png")
    note "$view view: $1 pixels drawn, $2 grey, $3 coloured"
    case $view in
    depth)
        [ "$1" -gt 2000 ] && [ "$3" -eq 0 ] || {
            keep_image "$e2e_work/view.png" "e2e_${program}_view_depth.png"
            fail "the depth view is not a grey picture"
        }
        ;;
    stencil)
        # Only the floor's mark, value 1, in its colour.
        marks=$(count_pixels "$e2e_work/view.png" 0 0 800 600 'r == 160 && g == 0 && b == 0')
        note "$marks pixels in the colour of stencil value 1"
        [ "$marks" -gt 500 ] && [ "$marks" -eq "$1" ] || {
            keep_image "$e2e_work/view.png" "e2e_${program}_view_stencil.png"
            fail "the stencil view shows more than the marks of value 1, or none"
        }
        ;;
    colour)
        [ "$3" -gt 2000 ] || {
            keep_image "$e2e_work/view.png" "e2e_${program}_view_colour.png"
            fail "the colour view did not come back"
        }
        ;;
    esac
}

# Space held in the depth view: the centre, where the cube and the sphere
# always overlap, shows the cube's depth (GL_LESS) and the sphere's, much
# farther (GL_ALWAYS), in turn.
space_in_depth_view() {
    focus_window "$1"
    xdotool keydown space
    greys=""
    for n in $(seq 1 16); do
        app_pause
        capture "$1" "$e2e_work/space.png"
        app_resume
        greys="$greys $(pixel "$e2e_work/space.png" 400 300 | cut -d' ' -f1)"
        sleep 0.05
    done
    xdotool keyup space
    note "centre greys with Space held in the depth view:$greys"
    echo "$greys" | tr ' ' '\n' | awk 'NF { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
        END { exit !(max - min > 30) }' || fail "Space did not switch the depth function in the depth view"
}

case_cycle() {
    win=$(wait_window "$title_regex" 30) || exit 1
    if [ "$program" = stencil_mirror ]; then
        focus_window "$win"
        xdotool mousemove --window "$win" 200 20
        views="depth stencil colour"
    else
        views="depth colour"
    fi
    for view in $views; do
        send_keys "$win" Tab
        if [ "$view" = colour ]; then
            wait_title "$win" "$title" 10
        else
            wait_title "$win" "$title [$view]" 10
        fi
        sleep 0.3
        check_view_picture "$win" "$view"
        [ "$program" = depth_compare ] && [ "$view" = depth ] && space_in_depth_view "$win"
    done
    send_keys "$win" Tab
    wait_title "$win" "$title [depth]" 10
    if [ "$program" = cutting_plane ]; then
        # The close step deletes the context; the passes until the quit
        # message go on in the depth view without one.
        wmctrl -i -c "$win" || fail "wmctrl could not close window $win"
        expect_exit 0 15
    else
        send_keys "$win" Escape
        expect_exit 27 15
    fi
}

# With the program stopped: the colour frame, then the stencil view a few
# frames later, compared.
check_floor_mark() {
    mkdir -p "$e2e_work/$2"
    result=$(stencil_after_colour "$app_pid" "$1" "$title" "$e2e_work/$2") || fail "$2: the stencil view did not come"
    set -- "$1" "$2" $result
    note "$2: $3 marked pixels, $4 pixels where the mark and the colour view's floor differ"
    if [ "$3" -lt 1000 ] || [ "$4" -ne 0 ]; then
        keep_image "$e2e_work/$2/colour.png" "e2e_${program}_$2_colour.png"
        keep_image "$e2e_work/$2/stencil.png" "e2e_${program}_$2_stencil.png"
        fail "$2: the stencil mark is not exactly the floor"
    fi
}

case_mirror_stencil() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    # Radius 20 (the cursor's height); one move, so the heading is one step on.
    xdotool mousemove --window "$win" 300 20
    sleep 1
    app_pause
    check_floor_mark "$win" first
    app_resume
    # Real moves in the stencil view turn the camera there too.
    for step in $(seq 1 12); do
        xdotool mousemove --window "$win" $((300 + step * 10)) 35
        sleep 0.15
    done
    sleep 0.5
    app_pause
    capture "$win" "$e2e_work/turned_stencil.png"
    app_resume
    moved=$(compare_floor "$e2e_work/turned_stencil.png" "$e2e_work/first/stencil.png" | cut -d' ' -f2)
    note "the mark moved on $moved pixels with the camera"
    [ "$moved" -gt 500 ] || fail "the mouse did not move the camera in the stencil view"
    send_keys "$win" Tab
    wait_title "$win" "$title" 10
    sleep 0.3
    app_pause
    check_floor_mark "$win" turned
    app_resume
    send_keys "$win" Escape
    expect_exit 27 15
}

# Finds the cut in colour frame $1 (pixels inside a row's span of cube
# colour that are not cube: the sphere or the black behind it) and checks it
# in depth frame $2: the greys of the face around the cut are fitted by a
# plane (depth is linear across a face in window coordinates, and so is the
# view's grey), and inside the cut the grey lies above that plane. Prints
# "cut_pixels ring_pixels mean_residual_inside".
cut_nearer() {
    { pixels_of "$1" | sed 's/^/C /'; pixels_of "$2" | sed 's/^/D /'; } | awk '
        function abs(v) { return v < 0 ? -v : v }
        $1 == "C" {
            x = $2; y = $3; r = $4; g = $5; b = $6
            cube = (b > r + 20 && b > 30)
            if (cube) {
                kind[x, y] = 1; colour[x, y] = r "," g "," b
                if (!(y in lo) || x < lo[y]) lo[y] = x
                if (!(y in hi) || x > hi[y]) hi[y] = x
            }
            next
        }
        $1 == "D" { grey[$2, $3] = $4 }
        END {
            for (y in lo) for (x = lo[y] + 1; x < hi[y]; x++) if (!((x, y) in kind)) { hole[x, y] = 1; holes++ }
            if (holes < 400) { print holes + 0, 0, 0; exit }
            # Chebyshev distance to the nearest hole, up to 16, by growing.
            for (k in hole) dist[k] = 0
            for (d = 1; d <= 16; d++) {
                for (k in dist) if (dist[k] == d - 1) {
                    split(k, p, SUBSEP)
                    for (dx = -1; dx <= 1; dx++) for (dy = -1; dy <= 1; dy++) {
                        q = (p[1] + dx) SUBSEP (p[2] + dy)
                        if (!(q in dist)) dist[q] = d
                    }
                }
            }
            # The face around the cut has one colour: the commonest next to it.
            for (k in dist) if (dist[k] >= 1 && dist[k] <= 4 && (k in kind)) seen[colour[k]]++
            best = ""; for (c in seen) if (best == "" || seen[c] > seen[best]) best = c
            # Cut pixels well inside (the frames are a few passes apart):
            # those with no cube pixel within 5.
            for (k in hole) inner[k] = 1
            for (k in kind) {
                split(k, p, SUBSEP)
                if (!(k in dist) || dist[k] > 5) continue
                for (dx = -5; dx <= 5; dx++) for (dy = -5; dy <= 5; dy++) delete inner[(p[1] + dx) SUBSEP (p[2] + dy)]
            }
            # Least squares over the ring: grey = a + b x + c y.
            for (k in dist) if (dist[k] >= 6 && dist[k] <= 16 && (k in kind) && colour[k] == best && grey[k] > 0) {
                split(k, p, SUBSEP); X = p[1]; Y = p[2]; G = grey[k]
                n++; sx += X; sy += Y; sg += G; sxx += X*X; syy += Y*Y; sxy += X*Y; sxg += X*G; syg += Y*G
            }
            if (n < 200) { print holes, n + 0, 0; exit }
            # Normal equations, solved by Cramer.
            m11 = n; m12 = sx; m13 = sy; m22 = sxx; m23 = sxy; m33 = syy
            det = m11*(m22*m33 - m23*m23) - m12*(m12*m33 - m23*m13) + m13*(m12*m23 - m22*m13)
            a = (sg*(m22*m33 - m23*m23) - m12*(sxg*m33 - m23*syg) + m13*(sxg*m23 - m22*syg)) / det
            b = (m11*(sxg*m33 - syg*m23) - sg*(m12*m33 - m23*m13) + m13*(m12*syg - sxg*m13)) / det
            c = (m11*(m22*syg - m23*sxg) - m12*(m12*syg - sxg*m13) + sg*(m12*m23 - m22*m13)) / det
            for (k in inner) {
                split(k, p, SUBSEP)
                if (!(k in grey) || grey[k] == 0) continue
                ni++; res += grey[k] - (a + b*p[1] + c*p[2])
            }
            printf "%d %d %.2f\n", ni + 0, n, ni ? res / ni : 0
        }'
}

case_cut_depth() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    for attempt in $(seq 1 20); do
        sleep 0.$((RANDOM % 9 + 1))
        app_pause
        colour_then_depth "$win" "$e2e_work/cut_colour.png" "$e2e_work/cut_depth.png"
        set -- $(cut_nearer "$e2e_work/cut_colour.png" "$e2e_work/cut_depth.png")
        app_resume
        send_keys "$win" Tab
        wait_title "$win" "$title" 10
        if [ "$1" -lt 400 ] || [ "$2" -lt 200 ]; then
            note "attempt $attempt: no cut to look at in this frame ($1 pixels in it, $2 of face around it)"
            continue
        fi
        note "attempt $attempt: $1 pixels inside the cut, $2 of the face around it; the cut is $3 grey levels above the face's plane"
        if awk -v r="$3" 'BEGIN { exit !(r > 0.4) }'; then
            send_keys "$win" Escape
            expect_exit 27 15
            return 0
        fi
        keep_image "$e2e_work/cut_colour.png" "e2e_${program}_cut_colour.png"
        keep_image "$e2e_work/cut_depth.png" "e2e_${program}_cut_depth.png"
        fail "inside the cut the depth view is not nearer than the face around it"
    done
    fail "no frame with the cut in view in 20 attempts"
}

# The centre of window $1, three samples: prints "cube", "sphere" or
# "mixed", as the colour view shows it.
centre_kind() {
    kinds=""
    for n in 1 2 3; do
        app_pause
        capture "$1" "$e2e_work/centre.png"
        app_resume
        set -- "$1" $(pixel "$e2e_work/centre.png" 400 300)
        if [ "$4" -gt $(($2 + 30)) ]; then kinds="$kinds cube"; else kinds="$kinds sphere"; fi
        sleep 0.05
    done
    case $kinds in
    " cube cube cube") echo cube ;;
    " sphere sphere sphere") echo sphere ;;
    *) echo mixed ;;
    esac
}

# Checks depth frame $1, drawn with GL_ALWAYS ($2 = always) or GL_LESS
# ($2 = less), against the sphere's disc of radius $3 at the centre. The
# cube is nearer than the sphere everywhere, and the depth view is linear in
# depth, so the frame's greys fall into the cube's (light) and the sphere's
# (dark) with a wide gap between them wherever both show. Prints
# "threshold wrong_pixels".
check_compare_depth() {
    pixels_of "$1" | awk -v mode="$2" -v radius="$3" '
        { x = $1; y = $2; g = $3; if (g == 0) next; grey[x, y] = g; count[g]++ }
        END {
            # The widest gap between the greys in use.
            last = -1; gap = 0; threshold = -1
            for (g = 1; g <= 255; g++) if (g in count) {
                if (last >= 0 && g - last > gap) { gap = g - last; threshold = last + gap / 2 }
                last = g
            }
            if (gap < 12) threshold = -1   # one of the two alone is drawn
            for (k in grey) {
                split(k, p, SUBSEP); dx = p[1] - 400; dy = p[2] - 300; r = sqrt(dx*dx + dy*dy)
                dark = threshold >= 0 && grey[k] < threshold
                if (mode == "always") {
                    if (r < radius - 3 && threshold >= 0 && !dark) bad++   # the sphere over the cube
                    if (r > radius + 3 && dark) bad++                      # the cube outside the disc
                } else {
                    if (r > radius + 3 && dark) bad++
                }
            }
            centre = (400 SUBSEP 300) in grey ? grey[400, 300] : 0
            if (centre == 0) bad++
            if (mode == "always" && threshold >= 0 && centre >= threshold) bad++
            if (mode == "less" && threshold >= 0 && centre < threshold) bad++
            printf "%d %d\n", threshold, bad + 0
        }'
}

case_compare_depth() {
    win=$(wait_window "$title_regex" 30) || exit 1
    focus_window "$win"
    radius=""
    done_less=0
    done_always=0
    for attempt in $(seq 1 30); do
        # Space held for a moment leaves the function at random, then it stays.
        xdotool keydown space
        sleep 0.$((RANDOM % 3 + 1))
        xdotool keyup space
        sleep 0.3
        kind=$(centre_kind "$win")
        case $kind in
        sphere) mode=always ;;
        cube) mode=less ;;
        *) continue ;;
        esac
        [ $mode = always ] && [ $done_always -eq 1 ] && continue
        [ $mode = less ] && [ $done_less -eq 1 ] && [ -n "$radius" ] && continue
        app_pause
        colour_then_depth "$win" "$e2e_work/${mode}_colour.png" "$e2e_work/${mode}_depth.png"
        app_resume
        send_keys "$win" Tab
        wait_title "$win" "$title" 10
        if [ $mode = always ]; then
            # The sphere's disc, whole in the GL_ALWAYS colour frame: grey.
            area=$(count_pixels "$e2e_work/always_colour.png" 0 0 800 600 'r >= 40 && r == g && g == b')
            radius=$(awk -v a="$area" 'BEGIN { printf "%d", sqrt(a / 3.14159265) }')
            note "the sphere's disc: $area pixels, radius $radius"
            done_always=1
        else
            done_less=1
        fi
        [ $done_always -eq 1 ] && [ $done_less -eq 1 ] && break
    done
    [ $done_always -eq 1 ] && [ $done_less -eq 1 ] || fail "Space did not give both GL_LESS and GL_ALWAYS in 30 tries"
    for mode in always less; do
        set -- $(check_compare_depth "$e2e_work/${mode}_depth.png" $mode "$radius")
        note "$mode: grey threshold between the cube and the sphere $1; $2 pixels out of place"
        if [ "$2" -ne 0 ]; then
            keep_image "$e2e_work/${mode}_depth.png" "e2e_${program}_${mode}_depth.png"
            fail "the depth view of a GL_$(echo $mode | tr a-z A-Z) frame is wrong"
        fi
    done
    send_keys "$win" Escape
    expect_exit 27 15
}

# The depth view's all-grey picture, or the stencil view's marks, in window $1.
shows_view() {
    capture "$1" "$e2e_work/step.png"
    case $2 in
    depth) all_grey_picture "$e2e_work/step.png" ;;
    stencil) stencil_marks_only "$e2e_work/step.png" ;;
    esac
}

# One run of the program under gdb, which saves the frames of the passes
# $frame_passes as $e2e_work/$1_PASS.png. With $1 = views, Tab is pressed at
# pass 20 and then whenever the view before has shown, until the colour view
# is back. Sets run_angles to the scene's spin angle at each of those frames.
views_run() {
    # Where no move of the pointer reaches the window.
    xdotool mousemove 1270 1010
    gdb_start
    gdb_run_to 1
    wait_framed "$title_regex" 30
    focus_window "$win"
    gdb_run_to 21
    if [ "$1" = views ]; then
        if [ "$program" = stencil_mirror ]; then views="depth stencil colour"; else views="depth colour"; fi
        for view in $views; do
            send_keys "$win" Tab
            if [ "$view" = colour ]; then
                pass_until view_title_is "$win" "$title" || fail "the title did not come back to \"$title\""
            else
                pass_until view_title_is "$win" "$title [$view]" || fail "the title did not change to \"$title [$view]\""
                pass_until shows_view "$win" "$view" || fail "the $view view did not show"
            fi
            note "pass $gdb_hit: title \"$(window_title "$win")\""
        done
    fi
    run_angles=""
    for pass in $frame_passes; do
        [ "$gdb_hit" -le "$pass" ] || fail "the views took up to pass $gdb_hit, past pass $pass"
        gdb_run_to $((pass + 1))
        capture_settled "$win" "$e2e_work/$1_$pass.png"
        gdb_do 'print (float) spin_angle'
        angle=$(echo "$gdb_out" | sed -n 's/^.*\$[0-9]* = //p')
        [ -n "$angle" ] || fail "gdb did not print the spin angle"
        run_angles="$run_angles $angle"
    done
    gdb_stop
}

case_colour_after_views() {
    command -v gdb >/dev/null || { echo "no gdb: skipped"; . "$here/../support/skip.sh"; skip_test; }
    app_dir=$(cd "$(dirname "$binary")" && pwd)
    trap 'gdb_stop; e2e_cleanup' EXIT
    # Several frames, as a fault may show only at some angles (the cutting
    # plane's cut, say, only while its face is turned to the camera).
    frame_passes="300 340 380 420 460 500 540 580"
    views_run plain
    plain_angles=$run_angles
    previous=""
    for pass in $frame_passes; do
        set -- $(census "$e2e_work/plain_$pass.png")
        [ "$1" -gt 2000 ] || fail "the frame of pass $pass without Tab shows nothing ($1 pixels drawn)"
        if [ -n "$previous" ]; then
            [ "$(compare -metric AE "$e2e_work/plain_$previous.png" "$e2e_work/plain_$pass.png" null: 2>&1)" != 0 ] ||
                fail "the frames of passes $previous and $pass are the same: the picture does not follow the passes"
        fi
        previous=$pass
    done
    views_run views
    [ "$run_angles" = "$plain_angles" ] || fail "the spin angles are$run_angles after the views,$plain_angles without"
    set -- $plain_angles
    bad=""
    for pass in $frame_passes; do
        size=$(identify -format '%w x %h' "$e2e_work/views_$pass.png")
        differ=$(compare -metric AE "$e2e_work/views_$pass.png" "$e2e_work/plain_$pass.png" null: 2>&1)
        note "pass $pass, angle $1: of the $size pixels, $differ differ from the run without Tab"
        if [ "$differ" != 0 ]; then
            keep_image "$e2e_work/plain_$pass.png" "e2e_${program}_${pass}_colour_without_views.png"
            keep_image "$e2e_work/views_$pass.png" "e2e_${program}_${pass}_colour_after_views.png"
            bad="$bad $pass"
        fi
        shift
    done
    [ -z "$bad" ] || fail "the colour frames of passes$bad after the views differ from those of a run without them"
}

[ "$case" = colour_after_views ] || app_start "$binary"
case $case in
colour_after_views) case_colour_after_views ;;
cycle) case_cycle ;;
mirror_stencil) case_mirror_stencil ;;
cut_depth) case_cut_depth ;;
compare_depth) case_compare_depth ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $program $case"
