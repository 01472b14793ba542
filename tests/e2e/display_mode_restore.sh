#!/bin/bash
# Full-screen programs give the display back its desktop mode however they
# end, and whatever other full-screen programs did meanwhile.
# Usage: display_mode_restore.sh CASE OFFER_MODES DEPTH_COMPARE CUTTING_PLANE STENCIL_MIRROR
#   Run in a display of its own whose screen is not 800 x 600 (1280 x 1024
#   from scripts/with-display.sh); OFFER_MODES (offer_modes.cpp) adds the
#   800 x 600 mode that the programs' --full-screen switches to.
# Cases (the programs started in this order, each once the one before holds
# its mode, then ended as listed; the mode checked with xrandr at the end):
#   signal_SIG   depth_compare ended by SIG (TERM INT HUP KILL SEGV) sent to it
#   terminal_SIG depth_compare in a session of its own ended by SIG (INT, HUP)
#                sent to its process group, as a terminal's Ctrl+C or hang-up
#   escape       depth_compare ended by Escape: exit code 27, and the mode is
#                back by the time it has ended
#   two_first_first   depth_compare, cutting_plane; Escape to each, first one first
#   two_last_first    the same, last one first
#   three             depth_compare, cutting_plane, stencil_mirror: Escape to
#                     cutting_plane, KILL to depth_compare, Escape to stencil_mirror
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 5 ] || { echo "usage: $0 CASE OFFER_MODES DEPTH_COMPARE CUTTING_PLANE STENCIL_MIRROR" >&2; exit 2; }
case=$1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
offer_modes=$(absolute "$2")
depth_compare=$(absolute "$3")
cutting_plane=$(absolute "$4")
stencil_mirror=$(absolute "$5")

if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (run it through scripts/with-display.sh)"
    . "$here/../support/skip.sh"; skip_test
fi
for binary in "$offer_modes" "$depth_compare" "$cutting_plane" "$stencil_mirror"; do
    [ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }
done
command -v xrandr >/dev/null || { echo "FAIL: xrandr is not installed (scripts/deps.sh)" >&2; exit 1; }

e2e_setup
started=""
offer_pid=""
cleanup() {
    for pid in $started; do
        kill -KILL "$pid" 2>/dev/null
    done
    [ -n "$offer_pid" ] && kill "$offer_pid" 2>/dev/null
    e2e_cleanup
}
trap cleanup EXIT

# The mode in force: the screen's size and the output's mode and place.
display_mode() {
    xrandr --current 2>/dev/null | awk '
        /^Screen [0-9]+:/ { sub(/.* current /, ""); sub(/,.*/, ""); gsub(/ /, ""); screen = $0 }
        / connected/ { for (i = 3; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { output = $i; break } }
        END { print "screen " screen ", output " output }'
}

# Waits up to $2 seconds for the mode $1.
wait_mode() {
    tenths=$(($2 * 10))
    while [ "$(display_mode)" != "$1" ]; do
        [ "$tenths" -le 0 ] && fail "the mode is \"$(display_mode)\", not \"$1\", $2 s on"
        sleep 0.1
        tenths=$((tenths - 1))
    done
}

desktop=$(display_mode)
note "desktop's mode: $desktop"
case $desktop in
*"output 800x600+"*) fail "the display is at 800 x 600 already: the test needs another size" ;;
esac
"$offer_modes" 800x600 >"$e2e_work/offer.log" 2>&1 &
offer_pid=$!
for _ in $(seq 100); do
    grep -q ready "$e2e_work/offer.log" && break
    kill -0 "$offer_pid" 2>/dev/null || fail "offer_modes ended: $(cat "$e2e_work/offer.log")"
    sleep 0.1
done
xrandr --current | grep -q '^ *800x600 ' || fail "the display does not offer 800 x 600: $(xrandr --current)"
full_screen="screen 800x600, output 800x600+0+0"

# Starts program $1 full screen (with the signals' default actions, whatever
# the test's caller ignores; in a session of its own when $2 is "session")
# and waits for its window and its mode.
start_full_screen() {
    : >"$e2e_work/$(basename "$1").log"
    app_launch "$(dirname "$1")" "$e2e_work/$(basename "$1").log" \
        ${2:+setsid} env --default-signal=HUP,INT,QUIT,TERM "$1" --full-screen
    started="$started $app_pid"
    wait_window "" 30 >/dev/null || exit 1
    wait_mode "$full_screen" 15
    eval "pid_$(basename "$1")=$app_pid"
    note "$(basename "$1") (process $app_pid) holds $full_screen"
}

# Ends program $1 by Escape (exit code 27) or by signal $2, to its process
# group when $3 is "group".
end_program() {
    eval "app_pid=\$pid_$(basename "$1")"
    app_log="$e2e_work/$(basename "$1").log"
    if [ "$2" = Escape ]; then
        # A window shown a moment ago may not have the keyboard focus in the
        # program yet, which then drops the key: pressed again while the
        # program runs and its window is still there.
        win=$(app_windows "" | head -n 1)
        for _ in 1 2 3 4; do
            [ -n "$(app_windows "")" ] || break
            send_keys "$win" Escape
            app_wait_exit 5 && break
        done
        [ -z "$app_pid" ] || fail "$(basename "$1") did not end on Escape"
        [ "$app_status" -eq 27 ] || fail "exit code $app_status on Escape, expected 27"
        note "$(basename "$1") ended on Escape"
    elif [ -n "${3:-}" ]; then
        [ "$(ps -o pgid= -p "$app_pid" | tr -d ' ')" = "$app_pid" ] || fail "the program leads no process group"
        kill -"$2" -- -"$app_pid"
        app_wait_exit 15 || fail "$(basename "$1") did not end on SIG$2 to its group"
        note "$(basename "$1") ended on SIG$2 to its group (status $app_status)"
    else
        kill -"$2" "$app_pid"
        app_wait_exit 15 || fail "$(basename "$1") did not end on SIG$2"
        note "$(basename "$1") ended on SIG$2 (status $app_status)"
    fi
}

case $case in
signal_*)
    start_full_screen "$depth_compare"
    end_program "$depth_compare" "${case#signal_}"
    ;;
terminal_*)
    start_full_screen "$depth_compare" session
    end_program "$depth_compare" "${case#terminal_}" group
    ;;
escape)
    start_full_screen "$depth_compare"
    end_program "$depth_compare" Escape
    # Back before the program ended, as ChangeDisplaySettingsA(NULL, 0) returned.
    [ "$(display_mode)" = "$desktop" ] || fail "the mode is \"$(display_mode)\" as the program ends"
    ;;
two_first_first | two_last_first)
    start_full_screen "$depth_compare"
    start_full_screen "$cutting_plane"
    if [ "$case" = two_first_first ]; then
        end_program "$depth_compare" Escape
        end_program "$cutting_plane" Escape
    else
        end_program "$cutting_plane" Escape
        end_program "$depth_compare" Escape
    fi
    ;;
three)
    start_full_screen "$depth_compare"
    start_full_screen "$cutting_plane"
    start_full_screen "$stencil_mirror"
    end_program "$cutting_plane" Escape
    end_program "$depth_compare" KILL
    end_program "$stencil_mirror" Escape
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
wait_mode "$desktop" 10
note "the mode is the desktop's again: $desktop"
