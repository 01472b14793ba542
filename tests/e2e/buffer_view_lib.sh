# Helpers of the buffer view's end-to-end tests, shared by tests/e2e and
# tests/wine: reading screenshots pixel by pixel, running a stopped program
# in short slices, and the stencil view against the colour view.

# Prints "x y r g b" for every pixel of image $1.
pixels_of() {
    convert "$1" -compress none -depth 8 ppm:- 2>/dev/null |
        awk 'BEGIN { RS = "[ \t\n]+" }
            NR == 2 { width = $1 }
            NR > 4 { v[c++] = $1; if (c == 3) { print n % width, int(n / width), v[0], v[1], v[2]; n++; c = 0 } }'
}

# Wakes the stopped process $1 until its main thread has run 1 ms more (by
# /proc/PID/schedstat), or 0.2 s have passed, then stops it again. Waking it
# and stopping it at once can end before a loaded machine has run it at all,
# and then the program never gets to its next frame.
run_slice() {
    local pid=$1 before= now start=${EPOCHREALTIME/./}
    read -r before _ <"/proc/$pid/schedstat" 2>/dev/null
    kill -CONT "$pid" 2>/dev/null
    if [ -z "$before" ]; then
        sleep 0.005 # no run times here: a slice of fixed length
    else
        while read -r now _ <"/proc/$pid/schedstat" 2>/dev/null && [ $((now - before)) -lt 1000000 ] &&
            [ $((${EPOCHREALTIME/./} - start)) -lt 200000 ]; do
            read -r -t 0.0005 -u "$slice_pause_fd" _ # a pause of 0.5 ms, with no fork
        done
    fi
    kill -STOP "$pid" 2>/dev/null
}

# Lets the stopped process $1 run in slices (run_slice) until the command
# "$@" succeeds, for at most 60 s; leaves it stopped.
step_until() {
    local pid=$1 deadline=$((SECONDS + 60))
    shift
    [ -n "${slice_pause_fd:-}" ] || exec {slice_pause_fd}<> <(:)
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "still waiting after 60 s of slices for: $*" >&2
            return 1
        fi
        run_slice "$pid"
    done
    return 0
}

# Compares the stencil view $1 with the colour view $2 of the same camera:
# the floor is convex, so in each column its mark is one run of rows, and
# from the top of that run down every pixel must be lit in the colour view
# exactly where it is marked (above it the real torus may stand out).
# Prints "marked mismatched".
compare_floor() {
    { pixels_of "$1" | sed 's/^/S /'; pixels_of "$2" | sed 's/^/C /'; } | awk '
        $1 == "S" { if ($4 > 0) { marked[$2, $3] = 1; if (!($2 in top) || $3 < top[$2]) top[$2] = $3; n++ } next }
        $1 == "C" { lit[$2, $3] = ($4 + $5 + $6 > 0) }
        END {
            for (key in lit) {
                split(key, xy, SUBSEP)
                if (!(xy[1] in top) || xy[2] < top[xy[1]]) continue
                if (lit[key] != ((key in marked) ? 1 : 0)) bad++
            }
            print n + 0, bad + 0
        }'
}

# The window's title.
view_title() {
    xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

view_title_is() {
    [ "$(view_title "$1")" = "$2" ]
}

# True when image $1 holds nothing but black and the colour of stencil
# value 1.
stencil_marks_only() {
    [ "$(convert "$1" -fill black -opaque 'rgb(160,0,0)' -format '%[fx:maxima]' info: 2>/dev/null)" = 0 ]
}

# True when image $1 is all grey (r = g = b), as the depth view is.
all_grey_picture() {
    [ "$(convert "$1" -colorspace HSL -channel G -separate -format '%[fx:maxima]' info: 2>/dev/null)" = 0 ]
}

# stencil_after_colour PID WINDOW TITLE FOLDER: with process PID stopped in
# the colour view, saves the frame as FOLDER/colour.png, presses Tab twice
# and runs the program in slices until the stencil view shows, saved as
# FOLDER/stencil.png, a few frames later. Prints "marked mismatched"
# (compare_floor); fails when the views do not come. Leaves it stopped.
stencil_after_colour() {
    import -silent -window "$2" "$4/colour.png" 2>/dev/null || return 1
    xdotool key Tab
    step_until "$1" view_title_is "$2" "$3 [depth]" || return 1
    xdotool key Tab
    step_until "$1" view_title_is "$2" "$3 [stencil]" || return 1
    shows_marks() {
        import -silent -window "$1" "$2" 2>/dev/null && stencil_marks_only "$2"
    }
    step_until "$1" shows_marks "$2" "$4/stencil.png" || return 1
    compare_floor "$4/stencil.png" "$4/colour.png"
}
