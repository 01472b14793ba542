# Helpers of the end-to-end tests (sourced by run.sh): the X display and its
# window manager, the Wine prefix, starting a program, finding its window,
# real input through XTEST, and reading screenshots.

# --- display, window manager and Wine ---------------------------------------

# Starts Xvfb on the first free display from $1 on, then openbox. Sets
# DISPLAY, xvfb_pid and openbox_pid.
start_display()
{
    local number=$1 i
    for _ in $(seq 20); do
        while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
            number=$((number + 1))
        done
        Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$number"
        # Ours once it answers and is still running: an Xvfb that lost the
        # display to another server exits.
        for i in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if xdpyinfo >/dev/null 2>&1; then
                sleep 0.2
                kill -0 "$xvfb_pid" 2>/dev/null && break 2
            fi
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
        number=$((number + 1))
    done
    [ -n "$xvfb_pid" ] || { echo "no display for Xvfb" >&2; return 1; }
    openbox --sm-disable >"$work_dir/openbox.log" 2>&1 &
    openbox_pid=$!
    # wmctrl -m answers once the window manager has announced itself.
    for i in $(seq 100); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "openbox did not start on $DISPLAY" >&2
    return 1
}

# One prefix and one persistent wineserver for every run.
start_wine()
{
    export WINEPREFIX="$work_dir/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    mkdir -p "$WINEPREFIX"
    wineserver -p || return 1
    wine wineboot -i >"$work_dir/wineboot.log" 2>&1
}

stop_all()
{
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
    fi
    [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}

# --- programs and windows ---------------------------------------------------

program_title()
{
    case $1 in
    depth_compare) echo "Depth Buffer Example 1: Depth Comparison Functions" ;;
    cutting_plane) echo "Depth Buffer Example 2: Cutting Plane" ;;
    stencil_mirror) echo "Chapter 12 OpenGL Buffers Example 3: Stencil Buffer" ;;
    esac
}

# launch RUNNER PROGRAM: starts the program in its binary folder (where
# stencil_mirror finds its images), the pointer parked off the window so that
# no mouse move reaches it unasked. Sets program_pid.
launch()
{
    local runner=$1 program=$2
    xdotool mousemove 1279 1023
    if [ "$runner" = wine ]; then
        (cd "$windows_bin" && exec wine "./$program.exe" >>"$out_dir/$runner-$program.log" 2>&1) &
    else
        (cd "$linux_bin" && exec "./$program" >>"$out_dir/$runner-$program.log" 2>&1) &
    fi
    program_pid=$!
}

# find_window TITLE: prints the id of the visible window with exactly this
# title, waiting up to a minute (Wine's first start is slow).
find_window()
{
    local title=$1 id i
    for i in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# wait_exit: waits up to 30 s for the program to end and sets exit_code to
# its exit code, or to "none" (after killing it) when it doesn't end. (Not
# for a subshell: only this shell can wait for its child.)
wait_exit()
{
    local i
    for i in $(seq 300); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            exit_code=0
            wait "$program_pid" || exit_code=$?
            return 0
        fi
        sleep 0.1
    done
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    exit_code=none
}

# client_geometry ID: prints "x y width height" of the client window, x and y
# on the screen.
client_geometry()
{
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# outer_corner ID: prints "x y" of the top-level frame around the client
# (the window manager's frame, or the client itself when it has none).
outer_corner()
{
    local id=$1 root parent
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    for _ in 1 2 3 4 5 6 7 8; do
        parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ { print $4 }')
        [ -z "$parent" ] || [ "$parent" = "$root" ] && break
        id=$parent
    done
    xwininfo -id "$id" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        END { print x, y }'
}

# Real key input goes to the focused window, so focus it first.
press_key()
{
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    xdotool key "$2"
}

# The window manager's close (WM_DELETE_WINDOW through _NET_CLOSE_WINDOW).
wm_close()
{
    wmctrl -i -c "$1"
}

# --- screenshots ------------------------------------------------------------

# screenshot ID FILE: the client area as an image.
screenshot()
{
    import -window "$1" "$2"
}

# mean_colour FILE X Y SIZE: the mean "r g b" (0-255) of a SIZE x SIZE square
# centred on (X, Y).
mean_colour()
{
    local half=$(($4 / 2))
    convert "$1" -crop "$4x$4+$(($2 - half))+$(($3 - half))" +repage -scale '1x1!' \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# count_yellow FILE X Y W H: pixels of the box that are lit yellow (red and
# green alike and bright, no blue).
count_yellow()
{
    convert "$1" -crop "$4x$5+$2+$3" +repage \
        -fx '(r>0.3 && g>0.3 && abs(r-g)<0.08 && b<0.12) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# count_bluish FILE X Y W H: pixels of the box where blue leads (the torus's
# water image; the floor's wood and stone have red ahead of blue).
count_bluish()
{
    convert "$1" -crop "$4x$5+$2+$3" +repage \
        -fx '(b>0.25 && b>r+0.08) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# lit_extent FILE: "left right bottom" of the pixels that aren't black, the
# right and bottom edges exclusive.
lit_extent()
{
    convert "$1" -colorspace gray -threshold 8% -format '%@' info: 2>/dev/null |
        awk -F'[x+]' '{ print $3, $3 + $1, $4 + $2 }'
}
