# Helpers for driving a real program window in an X display with xdotool,
# wmctrl, xwininfo, xprop and ImageMagick. Sourced (by bash) by the
# end-to-end tests, by scripts/screenshots.sh and by the Wine tests
# (tests/wine/lib.sh). Windows are always found through the PID of the
# process started here, so that several programs can share a display.

e2e_work=""
app_pid=""
app_log=""

# Makes the test's folder and gives the test a HOME of its own there, so that
# the programs and the tools read nothing of the user's (fonts and font
# settings, gdb's and ImageMagick's settings); the X server's cookie, if
# any, is still found where it was.
e2e_setup() {
    e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
    export XAUTHORITY="${XAUTHORITY:-${HOME:-}/.Xauthority}"
    export HOME="$e2e_work/home"
    mkdir "$HOME"
    unset XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_DATA_HOME XDG_CACHE_HOME
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

e2e_cleanup() {
    if [ -n "$app_pid" ] && [ -d "/proc/$app_pid" ]; then
        kill -CONT "$app_pid" 2>/dev/null
        kill -KILL "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
    fi
    [ -n "$e2e_work" ] && rm -rf "$e2e_work"
}

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$app_log" ] && [ -s "$app_log" ]; then
        echo "--- the program's output:" >&2
        cat "$app_log" >&2
    fi
    exit 1
}

note() {
    echo "$*"
}

# Starts BINARY [ARG...] in its own directory (stencil_mirror reads its
# images from the working directory), or in app_cwd when that is set, and
# sets app_pid.
app_start() {
    app_dir=$(cd "$(dirname "$1")" && pwd)
    app_file=$(basename "$1")
    shift
    : >"$e2e_work/app.log"
    app_launch "${app_cwd:-$app_dir}" "$e2e_work/app.log" "$app_dir/$app_file" "$@"
}

# app_launch DIR LOG CMD [ARG...]: starts CMD in folder DIR, its output
# appended to LOG, and sets app_pid and app_log.
app_launch() {
    app_log=$2
    (cd "$1" && shift 2 && exec "$@") >>"$app_log" 2>&1 &
    app_pid=$!
}

# True while the started process has not ended (a zombie has ended).
app_running() {
    [ -r "/proc/$app_pid/stat" ] || return 1
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$app_pid/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Waits up to $1 seconds for the process to end and sets app_status to its
# exit code; returns 1 if it is still running then.
app_wait_exit() {
    tenths=$(($1 * 10))
    while app_running; do
        [ "$tenths" -le 0 ] && return 1
        sleep 0.1
        tenths=$((tenths - 1))
    done
    wait "$app_pid"
    app_status=$?
    app_pid=""
    return 0
}

# Checks that the program ends within $2 seconds with exit code $1.
expect_exit() {
    if ! app_wait_exit "$2"; then
        fail "the program is still running $2 s later (expected exit code $1)"
    fi
    [ "$app_status" -eq "$1" ] || fail "exit code $app_status, expected $1"
    note "exit code $app_status"
}

# Prints the visible windows of the started process whose title matches the
# regular expression $1 (all of them if empty). --all: by default xdotool
# lists the windows that meet any one condition, whatever their title.
app_windows() {
    if [ -n "$1" ]; then
        xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null
    else
        xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null
    fi
}

# Prints a regular expression that matches exactly the title $1.
exact_title() {
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g')"
}

# Waits up to $2 seconds for a visible window of the process with a title
# matching $1, and up to then for the window manager to have framed it;
# prints its id.
wait_window() {
    tenths=$(($2 * 10))
    while [ "$tenths" -gt 0 ]; do
        app_running || fail "the program ended before its window appeared"
        win=$(app_windows "$1" | head -n 1)
        if [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            wait_drawn "$win" "$tenths"
            echo "$win"
            return 0
        fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    explain_missing_window "$1"
    if [ -n "$1" ]; then
        fail "no window of $(app_command) titled /$1/ was shown within $2 s"
    fi
    fail "no window of $(app_command) was shown within $2 s"
}

# The started process's command line, and its PID.
app_command() {
    echo "\"$(tr '\0' ' ' <"/proc/$app_pid/cmdline" 2>/dev/null | sed 's/ $//')\" (process $app_pid)"
}

# Says, on standard error, what there is instead of a shown window of the
# process titled like $1: its windows, their titles and map states, what the
# window manager manages, and the likely cause.
explain_missing_window() {
    windows=$(xdotool search --pid "$app_pid" 2>/dev/null)
    mapped=0
    titled=0
    {
        echo "windows of $(app_command):"
        for id in $windows; do
            state=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p')
            extents=$(xprop -id "$id" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.* = //p')
            name=$(window_title "$id")
            echo "  $id \"$name\": $state, frame ${extents:-none}"
            [ "$state" = IsViewable ] && mapped=$((mapped + 1))
            [ -z "$1" ] || printf '%s\n' "$name" | grep -q -- "$1" && titled=$((titled + 1))
        done
        [ -n "$windows" ] || echo "  none"
        if wmctrl -m >/dev/null 2>&1; then
            echo "the window manager manages:"
            managed=$(wmctrl -l 2>/dev/null)
            printf '%s\n' "${managed:-nothing}" | sed 's/^/  /'
        else
            echo "no window manager answers on $DISPLAY"
        fi
        if [ -z "$windows" ]; then
            echo "likely cause: the program has not made its window; see its output below"
        elif [ "$titled" -eq 0 ]; then
            echo "likely cause: its window has another title than the one waited for"
        elif [ "$mapped" -eq 0 ]; then
            echo "likely cause: the window manager did not handle the window's map request, as when" \
                "it was not ready yet (scripts/with-display.sh waits until it frames a window)"
        else
            echo "likely cause: the window is shown but not framed: the window manager does not manage it"
        fi
    } >&2
}

# Waits up to $2 tenths of a second for window $1 to show a drawn frame:
# a window can be mapped and framed before its first frame is presented,
# and on a slow machine that takes a while. Gives up silently; the caller's
# own checks then say what they see.
wait_drawn() {
    drawn_tries=$2
    while [ "$drawn_tries" -gt 0 ]; do
        colours=$(import -silent -window "$1" -format '%k' info: 2>/dev/null)
        [ "${colours:-1}" -gt 1 ] && return 0
        sleep 0.1
        drawn_tries=$((drawn_tries - 1))
    done
}

# The window's title, as the window manager reads it.
window_title() {
    xprop -id "$1" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

# Gives the window the focus and the top of the stacking order; fails if the
# window manager does not do it within a few seconds.
focus_window() {
    for try in 1 2 3 4 5 6 7 8 9 10; do
        xdotool windowactivate --sync "$1" >/dev/null 2>&1
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        sleep 0.3
    done
    fail "window $1 did not get the focus (active: $(xdotool getactivewindow 2>/dev/null))"
}

# Sends keys (xdotool key syntax) through XTEST to the focused window $1.
send_keys() {
    win=$1
    shift
    focus_window "$win"
    xdotool key --clearmodifiers "$@"
}

# Saves the window's contents as an image ($2); capture fails the test when
# it cannot, screenshot only returns non-zero.
screenshot() {
    import -silent -window "$1" "$2" 2>/dev/null
}

capture() {
    screenshot "$1" "$2" || fail "could not take a screenshot of window $1"
}

# Prints "x y width height" of client window $1, x and y on the screen.
client_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /Width:/ { w = $NF }
        /Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Prints "x y" of the top-level window round client window $1 (the window
# manager's frame, or the client itself when it has none).
outer_corner() {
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

# The window manager's close (WM_DELETE_WINDOW through _NET_CLOSE_WINDOW).
wm_close() {
    wmctrl -i -c "$1"
}

# Takes WM_DELETE_WINDOW out of window $1's WM_PROTOCOLS. The window
# manager's close then ends the program's X connection instead of asking it
# to close (the program fails with an X error), so only the program's own
# handling of a key can then end it with exit code 0.
refuse_close_request() {
    protocols=$(xprop -id "$1" -notype WM_PROTOCOLS 2>/dev/null | sed -n 's/^WM_PROTOCOLS.*protocols *//p' |
        tr -d ' ' | tr ',' '\n' | grep -vx WM_DELETE_WINDOW | paste -sd, -)
    xprop -id "$1" -f WM_PROTOCOLS 32a -set WM_PROTOCOLS "${protocols:-WM_TAKE_FOCUS}" ||
        fail "could not set WM_PROTOCOLS of window $1"
    protocols=$(xprop -id "$1" -notype WM_PROTOCOLS 2>/dev/null)
    case $protocols in
    *WM_DELETE_WINDOW*) fail "window $1 still takes the close request: $protocols" ;;
    esac
    note "window $1 without WM_DELETE_WINDOW: $protocols"
}

# Prints "R G B" (0-255) of pixel ($2, $3) of image $1.
pixel() {
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*$/\1 \2 \3/p'
}

# mean_colour FILE X Y SIZE: prints the mean "R G B" (0-255) of the SIZE x
# SIZE square centred on (X, Y).
mean_colour() {
    local half=$(($4 / 2))
    convert "$1" -crop "$4x$4+$(($2 - half))+$(($3 - half))" +repage -scale '1x1!' \
        -format '%[fx:int(255*r+0.5)] %[fx:int(255*g+0.5)] %[fx:int(255*b+0.5)]' info:
}

# lit_extent FILE: prints "left right bottom" of the pixels that are not
# black, the right and bottom edges exclusive.
lit_extent() {
    convert "$1" -colorspace gray -threshold 8% -format '%@' info: 2>/dev/null |
        awk -F'[x+]' '{ print $3, $3 + $1, $4 + $2 }'
}

# Prints the number of pixels in the W x H box at (X, Y) of image $1 for
# which the awk condition $6 on r, g and b holds.
count_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*$/\1 \2 \3/p' |
        awk "{ r = \$1; g = \$2; b = \$3 } $6 { n++ } END { print n + 0 }"
}

# Stops and resumes the program, so that what it last presented can be
# looked at without it moving on.
app_pause() {
    kill -STOP "$app_pid" 2>/dev/null
}

app_resume() {
    kill -CONT "$app_pid" 2>/dev/null
}

# Keeps a copy of image $1 beside the test's other output and prints where.
keep_image() {
    kept=$PWD/$2
    cp "$1" "$kept" && echo "screenshot kept as $kept" >&2
}

# Prints the ids of the managed windows titled exactly $1, whatever process
# made them (SDL shows its message box from a child process that sets no
# _NET_WM_PID, and xdotool does not match its UTF-8 WM_NAME).
windows_titled() {
    wmctrl -l 2>/dev/null | while read -r id desktop host name; do
        [ "$name" = "$1" ] && echo $((id))
    done
}

# Waits up to $2 seconds for a window titled exactly $1; prints its id.
wait_titled() {
    tenths=$(($2 * 10))
    while [ "$tenths" -gt 0 ]; do
        app_running || fail "the program ended before a window titled \"$1\" appeared"
        win=$(windows_titled "$1" | head -n 1)
        [ -n "$win" ] && { echo "$win"; return 0; }
        sleep 0.1
        tenths=$((tenths - 1))
    done
    echo "managed windows:" >&2
    wmctrl -l >&2
    fail "no window titled \"$1\" appeared within $2 s"
}

# The arguments BINARY TITLE CASE of a test script of a program's window:
# sets binary, title, case and program; skips the test (exit code 77) when
# there is no display.
e2e_program_case() {
    [ $# -eq 3 ] || { echo "usage: $0 BINARY TITLE CASE" >&2; exit 2; }
    binary=$1
    title=$2
    case=$3
    program=$(basename "$binary")
    if [ -z "${DISPLAY:-}" ]; then
        echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
        . "$(dirname "${BASH_SOURCE[0]}")/../support/skip.sh"
        skip_test
    fi
    [ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }
}
