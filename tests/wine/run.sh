#!/bin/bash
# End-to-end tests of the Windows build under Wine, and the differential check
# against the Linux build: the same real input (XTEST keys and mouse moves
# through xdotool) goes to build/bin/<program> and to <program>.exe under
# Wine, on a private Xvfb display with openbox, and the outcomes that don't
# depend on timing are compared.
#
#   tests/wine/run.sh [--windows-build DIR] [--linux-bin DIR] [--no-build]
#                     [--out DIR] [PROGRAM...]
#
# --windows-build  the cross build tree (default build-windows; built here
#                  with scripts/build-windows.sh unless --no-build)
# --linux-bin      the Linux programs (default build/bin); when they are not
#                  there, the differential check is skipped (fails in CI)
# --out            where screenshots and logs go (default <windows build>/wine-tests)
# PROGRAM          depth_compare, cutting_plane, stencil_mirror (default: all
#                  three); classic_program is always tested. A missing .exe
#                  is a note and its checks are skipped (fails in CI)
#
# Exits non-zero when a check fails; the last line is "N passed, N failed".
set -u

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=$source_dir/build-windows
linux_bin=$source_dir/build/bin
build=1
out_dir=
programs=()
while [ $# -gt 0 ]; do
    case $1 in
    --windows-build) windows_build=$2; shift 2 ;;
    --linux-bin) linux_bin=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --out) out_dir=$2; shift 2 ;;
    -h | --help) sed -n '2,20p' "$0"; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) programs+=("$1"); shift ;;
    esac
done
# Folders given relative to here: the programs are started from their own.
case $windows_build in /*) ;; *) windows_build=$PWD/$windows_build ;; esac
case $linux_bin in /*) ;; *) linux_bin=$PWD/$linux_bin ;; esac
case ${out_dir:-/} in /*) ;; *) out_dir=$PWD/$out_dir ;; esac
windows_bin=$windows_build/bin
out_dir=${out_dir:-$windows_build/wine-tests}

. "$source_dir/tests/wine/lib.sh"
. "$source_dir/tests/wine/buffer_view.sh"
. "$source_dir/tests/wine/frame_stepper.sh"
. "$source_dir/tests/wine/experiments.sh"
. "$source_dir/tests/wine/boxes.sh"

passed=0
failed=0
# check NAME DETAILS COMMAND...: passes when COMMAND succeeds.
check()
{
    local name=$1 details=$2
    shift 2
    if "$@"; then
        passed=$((passed + 1))
        echo "ok    $name: $details"
    else
        failed=$((failed + 1))
        echo "FAIL  $name: $details"
    fi
}
note() { echo "note  $*"; }
# within A B T: |A - B| <= T.
within() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
# extents_match "L R B" "L R B" T: each of the three within T.
extents_match()
{
    local a=($1) b=($2) i
    [ ${#a[@]} -eq 3 ] && [ ${#b[@]} -eq 3 ] || return 1
    for i in 0 1 2; do
        within "${a[i]}" "${b[i]}" "$3" || return 1
    done
}

"$source_dir/scripts/windows-deps.sh" test || exit 1
if [ $build -eq 1 ]; then
    "$source_dir/scripts/build-windows.sh" "$windows_build" >"${TMPDIR:-/tmp}/build-windows.$$.log" 2>&1
    status=$?
    if [ $status -ne 0 ]; then
        cat "${TMPDIR:-/tmp}/build-windows.$$.log"
        rm -f "${TMPDIR:-/tmp}/build-windows.$$.log"
        echo "0 passed, 1 failed"
        exit 1
    fi
    tail -n 1 "${TMPDIR:-/tmp}/build-windows.$$.log"
    rm -f "${TMPDIR:-/tmp}/build-windows.$$.log"
fi

# missing NAME WHAT: what the checks of NAME need is not there. In CI a
# failure (tests/support/skip.sh); otherwise a note, and those checks skipped.
. "$source_dir/tests/support/skip.sh"
missing()
{
    if skip_is_failure; then
        failed=$((failed + 1))
        echo "FAIL  $1: $2 (with CI=$CI a check that cannot run fails)"
    else
        note "$2: $1 skipped"
    fi
}

# Every program is expected, whether or not this build made its .exe.
[ ${#programs[@]} -eq 0 ] && programs=(depth_compare cutting_plane stencil_mirror)
built=()
for program in "${programs[@]}"; do
    if [ -f "$windows_bin/$program.exe" ]; then
        built+=("$program")
    else
        missing "$program" "no $program.exe in $windows_bin"
    fi
done
programs=("${built[@]}")
runners=(wine)
linux_ok=1
for program in "${programs[@]}"; do
    [ -x "$linux_bin/$program" ] || linux_ok=0
done
if [ $linux_ok -eq 1 ]; then
    runners+=(linux)
else
    missing "the differential check" "no Linux build in $linux_bin"
fi

mkdir -p "$out_dir"
rm -f "$out_dir"/*.png "$out_dir"/*.log
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-tests.XXXXXX")
trap 'stop_all; rm -rf "$work_dir"' EXIT
trap 'exit 130' INT TERM
start_display || exit 1
echo "display $DISPLAY"
start_wine || { echo "wineboot failed, see $work_dir/wineboot.log" >&2; exit 1; }
export SDL_VIDEODRIVER=x11

# Outcomes by "runner program what", for the differential check.
declare -A seen

# open_window RUNNER PROGRAM: starts the program and checks its window: the
# title, the client area and where the frame sits. Sets window_id.
open_window()
{
    local runner=$1 program=$2 title
    title=$(program_title "$program")
    launch "$runner" "$program"
    window_id=$(find_window "$title")
    check "[$runner] $program window" "titled \"$title\"" test -n "$window_id"
    if [ -z "$window_id" ]; then
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        echo "      (its output: $out_dir/$runner-$program.log)"
        tail -n 5 "$out_dir/$runner-$program.log" 2>/dev/null | sed 's/^/      /'
        return 1
    fi
    local x y w h fx fy
    read -r x y w h < <(client_geometry "$window_id")
    read -r fx fy < <(outer_corner "$window_id")
    seen["$runner $program client"]="${w}x$h"
    seen["$runner $program frame"]="$fx,$fy"
    check "[$runner] $program client area" "${w}x$h at $x,$y" test "${w}x$h" = 800x600
    # On X11 the window manager's frame goes round the client; under Wine it
    # goes where Win32's own frame would have put the client, a few pixels
    # off the corner.
    check "[$runner] $program frame corner" "outer corner at $fx,$fy" \
        test "$fx" -ge 0 -a "$fx" -le 8 -a "$fy" -ge 0 -a "$fy" -le 8
}

# end_with RUNNER PROGRAM escape|close: ends the program the user's way and
# checks its exit code.
end_with()
{
    local runner=$1 program=$2 how=$3 expected
    if [ "$how" = escape ]; then
        press_key "$window_id" Escape
        expected=27
    else
        wm_close "$window_id"
        expected=0
    fi
    wait_exit
    seen["$runner $program $how"]=$exit_code
    check "[$runner] $program $how" "exit code $exit_code" test "$exit_code" = $expected
}

# Waits (up to 10 s) until the centre of the client area is drawn.
first_drawn_frame()
{
    local file=$1 r g b
    for _ in $(seq 50); do
        screenshot "$window_id" "$file"
        read -r r g b < <(mean_colour "$file" 400 300 5)
        [ $((r + g + b)) -gt 0 ] && break
        sleep 0.2
    done
}

# The cube always covers the centre. Lit, its colour is (0.2, 0.4, 0.6)
# times the light on the face in view, 0.2 (ambient) to 1.2 (facing the
# light): blue-grey in the proportions 1 : 2 : 3, whatever the cube's turn.
cube_colour()
{
    local r=$1 g=$2 b=$3
    within "$g" $((2 * r)) 6 && within "$b" $((3 * r)) 9 && within "$b" 107 77
}

show_depth_compare()
{
    local runner=$1 file=$out_dir/$1-depth_compare.png r g b
    first_drawn_frame "$file"
    read -r r g b < <(mean_colour "$file" 400 300 5)
    seen["$runner depth_compare centre"]="$r,$g,$b"
    check "[$runner] depth_compare cube at the centre" "($r,$g,$b), expected k*(51,102,153), k 0.2-1.2" \
        cube_colour "$r" "$g" "$b"
}

# The sphere shows through the cut whenever the cut face turns towards the
# eye (every few seconds). Seen whole, it is a yellow disc of about 29 pixels
# radius (radius 5 at a distance of 100), some 2640 pixels as gluSphere's
# polygon: watch the centre until the disc is seen (nearly) whole.
show_cutting_plane()
{
    local runner=$1 file=$out_dir/$1-cutting_plane.png most=0 count
    for _ in $(seq 150); do
        screenshot "$window_id" "$work_dir/frame.png"
        count=$(count_yellow "$work_dir/frame.png" 300 200 200 200)
        if [ "$count" -gt "$most" ]; then
            most=$count
            cp "$work_dir/frame.png" "$file"
        fi
        [ "$most" -ge 2550 ] && break
    done
    seen["$runner cutting_plane disc"]=$most
    check "[$runner] cutting_plane sphere through the cut" "largest yellow disc $most pixels, expected 2400-2900" \
        test "$most" -ge 2400 -a "$most" -le 2900
}

# The mouse moves, in client coordinates, one at a time: each is followed by
# a key (Shift, which the program ignores), so that no two moves can merge
# into one message. From heading 0: the first move is to the right of x 0
# (+4), four more to the right (+16), two to the left (-8), and one up with
# the same x (radius only). Heading 12, radius 20.
camera_moves=("300 30" "320 30" "340 30" "360 30" "380 30" "370 30" "360 30" "360 20")
camera_heading=12
camera_radius=20

# settled_view FILE: screenshots until the floor stands still (the same
# extent twice running: the camera has taken every move), up to 20 s. Sets
# view_extent.
settled_view()
{
    local file=$1 previous=
    for _ in $(seq 40); do
        sleep 0.3
        screenshot "$window_id" "$file"
        view_extent=$(lit_extent "$file")
        [ "$view_extent" = "$previous" ] && [ "${view_extent%% *}" -lt 400 ] && return
        previous=$view_extent
    done
}

show_stencil_mirror()
{
    local runner=$1 x y w h left right bottom
    local before=$out_dir/$runner-stencil_mirror-start.png after=$out_dir/$runner-stencil_mirror.png
    read -r x y w h < <(client_geometry "$window_id")
    settled_view "$before"
    seen["$runner stencil_mirror start"]=$view_extent

    xdotool windowactivate --sync "$window_id" >/dev/null 2>&1
    local move
    for move in "${camera_moves[@]}"; do
        set -- $move
        xdotool mousemove $((x + $1)) $((y + $2))
        sleep 0.05
        xdotool key shift
        sleep 0.05
    done
    settled_view "$after"

    # The floor's near corners bound the lit pixels left, right and below.
    read -r left right bottom <<<"$view_extent"
    seen["$runner stencil_mirror moved"]="$left $right $bottom"
    local expected
    expected=$(printf '%s\n' "-5 0 5" "5 0 5" "5 0 -5" "-5 0 -5" |
        awk -v heading=$camera_heading -v radius=$camera_radius -f "$source_dir/tests/wine/orbit_view.awk" |
        awk 'NR == 1 { l = r = $1; b = $2 } { if ($1 < l) l = $1; if ($1 > r) r = $1; if ($2 > b) b = $2 }
             END { printf "%.1f %.1f %.1f\n", l, r, b }')
    check "[$runner] stencil_mirror camera after the moves" \
        "floor spans x $left-$right to y $bottom, expected $expected for heading $camera_heading radius $camera_radius" \
        extents_match "$left $right $bottom" "$expected" 2

    # The torus round its place, 4 above the floor's middle, and the floor's
    # stone and wood near the four corners (the torus may hide one).
    local points tx ty bluish floor=0 px py r g b
    points=$(printf '%s\n' "0 4 0" "4 0 4" "4 0 -4" "-4 0 4" "-4 0 -4" |
        awk -v heading=$camera_heading -v radius=$camera_radius -f "$source_dir/tests/wine/orbit_view.awk")
    read -r tx ty <<<"$(head -n 1 <<<"$points")"
    bluish=$(count_bluish "$after" $((${tx%.*} - 60)) $((${ty%.*} - 60)) 120 120)
    check "[$runner] stencil_mirror torus" "$bluish of 14400 pixels round its centre water-blue" test "$bluish" -ge 4000
    while read -r px py; do
        read -r r g b < <(mean_colour "$after" "${px%.*}" "${py%.*}" 5)
        [ $((r + g + b)) -gt 60 ] && [ "$r" -ge "$b" ] && floor=$((floor + 1))
    done < <(tail -n 4 <<<"$points")
    check "[$runner] stencil_mirror floor" "$floor of 4 points near its corners floor-coloured" test "$floor" -ge 3
}

for runner in "${runners[@]}"; do
    for program in "${programs[@]}"; do
        if open_window "$runner" "$program"; then
            "show_$program" "$runner"
            show_buffer_view "$runner" "$program"
            end_with "$runner" "$program" escape
        fi
        if open_window "$runner" "$program"; then
            # Let the first frames pass before closing.
            sleep 0.5
            end_with "$runner" "$program" close
        fi
    done
done

# A folder named chess.bmp beside stencil_mirror.exe: the message says it is
# a folder, and after OK the program runs on and ends on Escape.
folder_as_image()
{
    local dir=$work_dir/folder-image log=$out_dir/wine-folder-image.log box
    mkdir -p "$dir/chess.bmp"
    cp "$windows_bin/stencil_mirror.exe" "$windows_bin/waterenv.bmp" "$dir/"
    xdotool mousemove 1279 1023
    app_launch "$dir" "$log" wine ./stencil_mirror.exe
    program_pid=$app_pid
    box=$(find_window stencil_mirror)
    check "[wine] stencil_mirror, chess.bmp a folder" "a message box" test -n "$box"
    check "[wine] stencil_mirror, chess.bmp a folder" "the message: $(head -n 1 "$log")" \
        grep -q '"chess.bmp" could not be loaded from the folder ".*": it is a folder, not a file' "$log"
    [ -n "$box" ] && press_key "$box" Return
    window_id=$(find_window "$(program_title stencil_mirror)")
    if [ -n "$window_id" ]; then
        sleep 0.5
        press_key "$window_id" Escape
        wait_exit
    else
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        exit_code=none
    fi
    check "[wine] stencil_mirror, chess.bmp a folder" "runs on, exit code $exit_code after Escape" test "$exit_code" = 27
}
if [[ " ${programs[*]} " = *" stencil_mirror "* ]]; then
    folder_as_image
    box_above_window_case
fi
for program in "${programs[@]}"; do
    buffer_view_cases "$program"
    frame_stepper_cases "$program"
    experiment_cases "$program"
    help_box_cases "$program"
done

# The classic-style program of the layer's proof, and its differential check.
. "$source_dir/tests/wine/classic_program.sh"
if [ -f "$windows_bin/classic_program.exe" ]; then
    classic_program_checks
else
    missing classic_program "no classic_program.exe in $windows_bin"
fi

# Differential: the same outcome from both builds wherever it doesn't depend
# on timing.
if [ ${#runners[@]} -eq 2 ]; then
    same()
    {
        local program=$1 what=$2
        local a=${seen["linux $program $what"]:-none} b=${seen["wine $program $what"]:-none}
        check "[diff] $program $what" "linux $a, wine $b" test "$a" = "$b"
    }
    for program in "${programs[@]}"; do
        same "$program" client
        same "$program" escape
        same "$program" close
        a=${seen["linux $program frame"]:-none}
        b=${seen["wine $program frame"]:-none}
        [ "$a" = "$b" ] || note "$program outer frame corner: linux $a, wine $b (Wine places the client where its own frame would have)"
        case $program in
        depth_compare)
            note "depth_compare centre colours (the cube's turn differs): linux ${seen["linux $program centre"]:-none}, wine ${seen["wine $program centre"]:-none}"
            ;;
        cutting_plane)
            a=${seen["linux $program disc"]:-0}
            b=${seen["wine $program disc"]:-0}
            check "[diff] cutting_plane sphere disc" "linux $a, wine $b pixels" within "$a" "$b" $((b / 25 + 1))
            ;;
        stencil_mirror)
            # The image maker, run under Wine for the cross build, must write
            # the same bytes.
            for image in chess.bmp waterenv.bmp; do
                check "[diff] stencil_mirror $image" "the same file from both builds" \
                    cmp -s "$linux_bin/$image" "$windows_bin/$image"
            done
            for what in start moved; do
                a=${seen["linux $program $what"]:-}
                b=${seen["wine $program $what"]:-}
                check "[diff] stencil_mirror floor extent ($what)" "linux ${a:-none}, wine ${b:-none}" \
                    extents_match "$a" "$b" 2
            done
            ;;
        esac
    done
fi

echo "screenshots in $out_dir"
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
