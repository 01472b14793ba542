#!/bin/bash
# A test display (scripts/with-display.sh) is the same whatever openbox
# settings the user has: openbox runs with scripts/lib/openbox-rc.xml, shows
# no window of its own, and a window in it is framed by the project's theme,
# focused, placed where it asked, and gets Alt+F4, Alt+Tab, Alt+Space,
# Alt+Escape and a click of its own. Each kind of user settings below gets a display, with a
# HOME of the test's own:
#   none    an empty HOME (the frame seen here is the one expected below)
#   broken  ~/.config/openbox/rc.xml that is not XML (a bad byte in its
#           theme's name, unclosed): openbox would show a syntax error box
#   other   well-formed settings in XDG_CONFIG_HOME and XDG_CONFIG_DIRS:
#           another theme, Alt+F4 and the other keys bound, new windows not
#           focused; and a theme named like the project's one in ~/.themes
#           and XDG_DATA_HOME, with a 17-pixel border
# Usage: user_settings.sh [WITH_DISPLAY]   (default: the project's)
set -u

here=$(cd "$(dirname "$0")" && pwd)
project_rc=$(cd "$here/../../scripts/lib" && pwd)/openbox-rc.xml

# --inside: in the display; prints the facts compared below, one a line.
if [ "${1:-}" = --inside ]; then
    log=$2
    say() { echo "$*"; }
    # Waits up to 5 s for $1 lines of xev's log to start with $2.
    logged() {
        for _ in $(seq 50); do
            [ "$(grep -c "^$2" "$log")" -ge "$1" ] && return 0
            sleep 0.1
        done
    }
    say "config $(xprop -root -notype _OB_CONFIG_FILE | sed -n 's/^_OB_CONFIG_FILE = "\(.*\)"$/\1/p')"
    say "theme $(xprop -root -notype _OB_THEME | sed -n 's/^_OB_THEME = "\(.*\)"$/\1/p')"
    say "before $(wmctrl -l | wc -l)"
    stdbuf -oL xev -geometry 200x150+50+60 -name user-settings-probe -event keyboard -event button -event structure \
        >"$log" 2>&1 &
    xev_pid=$!
    trap 'kill "$xev_pid" 2>/dev/null' EXIT
    win=""
    for _ in $(seq 100); do
        win=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\).*$/\1/p' "$log")
        [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
            xwininfo -id "$win" | grep -q 'Map State: IsViewable' && break
        sleep 0.1
    done
    say "managed $(wmctrl -l | awk '{ $1 = $2 = $3 = ""; sub(/^ +/, ""); print }' | paste -sd'|' -)"
    say "extents $(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')"
    # The frame's outer corner, from the client's place on the screen.
    read -r x y < <(xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
    IFS=, read -r left _ top _ < <(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p' | tr -d ' ')
    say "corner $((x - ${left:-0})),$((y - ${top:-0}))"
    # New windows get the focus; keys typed now go to whichever has it.
    for _ in $(seq 30); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$((win))" ] && break
        sleep 0.1
    done
    say "focused $([ "$(xdotool getactivewindow 2>/dev/null)" = "$((win))" ] && echo yes || echo no)"
    xdotool key --delay 50 alt+F4 alt+Tab alt+space alt+Escape
    logged 8 'KeyPress event'
    say "keys $(awk '/^KeyPress event/ { k = 1 } k && /keysym/ { sub(/^.*keysym 0x[0-9a-f]*, /, ""); sub(/\).*$/, ""); printf "%s ", $0; k = 0 }' "$log")"
    xdotool mousemove --window "$win" 100 75 click 1
    logged 1 'ButtonPress event'
    say "clicks $(grep -c '^ButtonPress event' "$log")"
    say "running $(kill -0 "$xev_pid" 2>/dev/null && echo yes || echo no)"
    exit 0
fi

with_display=${1:-$here/../../scripts/with-display.sh}
work=$(mktemp -d "${TMPDIR:-/tmp}/user-settings.XXXXXX")
trap 'rm -rf "$work"' EXIT

# user_home KIND: makes $work/KIND, a HOME with that kind of settings, and
# prints the environment for it, one VAR=VALUE a line.
user_home() {
    home=$work/$1
    mkdir -p "$home"
    echo "HOME=$home"
    case $1 in
    broken)
        mkdir -p "$home/.config/openbox"
        printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">\n<theme><name>no-such-theme-\xff</name></theme>\n' \
            >"$home/.config/openbox/rc.xml"
        ;;
    other)
        for dir in "$home/xdg-config/openbox" "$home/xdg-dirs/openbox"; do
            mkdir -p "$dir"
            cat >"$dir/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
<focus><focusNew>no</focusNew></focus>
<theme><name>Onyx</name></theme>
<keyboard>
  <keybind key="A-F4"><action name="Close"/></keybind>
  <keybind key="A-Tab"><action name="NextWindow"/></keybind>
  <keybind key="A-space"><action name="ShowMenu"><menu>client-menu</menu></action></keybind>
  <keybind key="A-Escape"><action name="Lower"/></keybind>
</keyboard>
</openbox_config>
EOF
        done
        for dir in "$home/.themes" "$home/xdg-data/themes"; do
            mkdir -p "$dir/Clearlooks/openbox-3"
            echo "border.width: 17" >"$dir/Clearlooks/openbox-3/themerc"
        done
        echo "XDG_CONFIG_HOME=$home/xdg-config"
        echo "XDG_CONFIG_DIRS=$home/xdg-dirs"
        echo "XDG_DATA_HOME=$home/xdg-data"
        ;;
    esac
}

failed=0
for kind in none broken other; do
    mapfile -t environment < <(user_home "$kind")
    env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS -u XDG_DATA_HOME -u XDG_DATA_DIRS -u XDG_CACHE_HOME \
        "${environment[@]}" "$with_display" bash "$0" --inside "$work/$kind-xev.log" >"$work/$kind.facts" 2>&1
    status=$?
    echo "--- $kind: $(paste -sd';' "$work/$kind.facts")"
    [ $status -eq 0 ] || { echo "FAIL: the display with settings '$kind' ended with $status" >&2; failed=1; continue; }
    fact() { sed -n "s/^$1 //p" "$work/$kind.facts"; }
    problems=""
    [ "$(fact config)" = "$project_rc" ] || problems="$problems; openbox read \"$(fact config)\", not $project_rc"
    [ "$(fact theme)" = Clearlooks ] || problems="$problems; theme \"$(fact theme)\", not Clearlooks"
    [ "$(fact before)" = 0 ] || problems="$problems; openbox showed windows of its own"
    [ "$(fact managed)" = user-settings-probe ] || problems="$problems; managed windows \"$(fact managed)\", not the probe alone"
    case $(fact extents) in
    *,*,[1-9]*,*) ;;
    *) problems="$problems; no title bar (frame extents \"$(fact extents)\")" ;;
    esac
    [ "$kind" = none ] || [ "$(fact extents)" = "$(sed -n 's/^extents //p' "$work/none.facts")" ] ||
        problems="$problems; frame extents $(fact extents), not those of a HOME without settings"
    [ "$(fact corner)" = 50,60 ] || problems="$problems; the frame's corner at $(fact corner), not where the window asked (50,60)"
    [ "$(fact focused)" = yes ] || problems="$problems; the new window did not get the focus"
    [ "$(fact keys)" = "Alt_L F4 Alt_L Tab Alt_L space Alt_L Escape " ] ||
        problems="$problems; the window got the keys \"$(fact keys)\", not Alt+F4, Alt+Tab, Alt+Space, Alt+Escape"
    [ "$(fact clicks)" = 1 ] || problems="$problems; the window got $(fact clicks) clicks, not 1"
    [ "$(fact running)" = yes ] || problems="$problems; the window was closed"
    if [ -n "$problems" ]; then
        echo "FAIL: with settings '$kind'${problems#;}" >&2
        failed=1
    fi
done
[ $failed -eq 0 ] || exit 1
echo "PASS: the test display ignores the user's openbox settings"
