#!/bin/bash
# Full-screen programs give the display back its desktop mode however they
# end, and whatever other full-screen programs did meanwhile.
# Usage: display_mode_restore.sh CASE OFFER_MODES DEPTH_COMPARE CUTTING_PLANE STENCIL_MIRROR GRAB_SERVER
#   Run in a display of its own whose screen is not 800 x 600 (1280 x 1024
#   from scripts/with-display.sh); OFFER_MODES (offer_modes.cpp) adds the
#   800 x 600 mode that the programs' --full-screen switches to; GRAB_SERVER
#   (grab_server.cpp) holds the X server for the held_ cases.
# Cases (the programs started in this order, each once the one before holds
# its mode, then ended as listed; the mode checked with xrandr at the end):
#   signal_SIG   depth_compare ended by SIG (TERM INT HUP KILL SEGV) sent to it
#   terminal_SIG depth_compare in a session of its own ended by SIG (INT, HUP,
#                TERM, KILL) sent to its process group, as a terminal's Ctrl+C
#                or hang-up or a job control kill would: the watcher is out of
#                that group, so it lives on to put the mode back
#   escape       depth_compare ended by Escape: exit code 27, and the mode is
#                back by the time it has ended
#   two_first_first   depth_compare, cutting_plane; Escape to each, first one first
#   two_last_first    the same, last one first
#   three             depth_compare, cutting_plane, stencil_mirror: Escape to
#                     cutting_plane, KILL to depth_compare, Escape to stencil_mirror
#   held_escape, held_close  the program does not end before its watcher has
#                     put the mode back, or its 5 s wait for the watcher has
#                     run out: depth_compare, cutting_plane, KILL to
#                     depth_compare; then cutting_plane (whose own desktop
#                     mode is 800 x 600, so only its watcher undoes it) ended
#                     by Escape or the close box, its watcher stopped (SIGSTOP)
#                     and then, continued, held up by a server grab
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -eq 6 ] || { echo "usage: $0 CASE OFFER_MODES DEPTH_COMPARE CUTTING_PLANE STENCIL_MIRROR GRAB_SERVER" >&2; exit 2; }
case=$1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
offer_modes=$(absolute "$2")
depth_compare=$(absolute "$3")
cutting_plane=$(absolute "$4")
stencil_mirror=$(absolute "$5")
grab_server=$(absolute "$6")

if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (run it through scripts/with-display.sh)"
    . "$here/../support/skip.sh"; skip_test
fi
for binary in "$offer_modes" "$depth_compare" "$cutting_plane" "$stencil_mirror" "$grab_server"; do
    [ -x "$binary" ] || { echo "FAIL: $binary is not there" >&2; exit 1; }
done
command -v xrandr >/dev/null || { echo "FAIL: xrandr is not installed (scripts/deps.sh)" >&2; exit 1; }

e2e_setup
started=""
offer_pid=""
stopped_watcher=""
GRAB_PID=""
cleanup() {
    [ -n "$GRAB_PID" ] && kill "$GRAB_PID" 2>/dev/null
    [ -n "$stopped_watcher" ] && kill -CONT "$stopped_watcher" 2>/dev/null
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

# The display watcher of process $1: its child run as "display watcher".
watcher_of() {
    for child in $(pgrep -P "$1"); do
        [ "$(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)" = "display watcher " ] && echo "$child"
    done
}

# How many pipes processes $1 and $2 both hold: one fewer once the program
# has closed its end of the pipe that tells the watcher to finish.
shared_pipes() {
    for pid in "$1" "$2"; do
        ls -l "/proc/$pid/fd" 2>/dev/null | grep -o 'pipe:\[[0-9]*\]' | sort -u
    done | sort | uniq -d | wc -l
}

# Milliseconds since $1 (date +%s%N).
ms_since() {
    echo $((($(date +%s%N) - $1) / 1000000))
}

# The held_ cases: program $1 ended by $2 (Escape or close) while its
# watcher is stopped, then held up by a server grab.
end_with_watcher_held() {
    eval "app_pid=\$pid_$(basename "$1")"
    app_log="$e2e_work/$(basename "$1").log"
    watcher=$(watcher_of "$app_pid")
    [ -n "$watcher" ] || fail "$(basename "$1") (process $app_pid) has no display watcher among its children"
    pipes=$(shared_pipes "$app_pid" "$watcher")
    kill -STOP "$watcher"
    stopped_watcher=$watcher
    asked=$(date +%s%N)
    win=$(app_windows "" | head -n 1)
    for _ in 1 2 3 4; do
        # Pressed again while the window is there: see end_program.
        if [ -n "$(app_windows "")" ]; then
            if [ "$2" = Escape ]; then send_keys "$win" Escape; else wm_close "$win"; fi
        fi
        for _ in $(seq 50); do
            [ "$(shared_pipes "$app_pid" "$watcher")" -lt "$pipes" ] && break 2
            sleep 0.1
        done
    done
    [ "$(shared_pipes "$app_pid" "$watcher")" -lt "$pipes" ] ||
        fail "$(basename "$1") did not let its watcher go on $2 ($(ms_since "$asked") ms)"
    # From here the program only waits: for the watcher's word that the mode
    # is back (its end of the pipe), or 5 s at most (watcher_wait_ms), so
    # not until $asked + 5 s while the watcher cannot answer. Only the
    # watcher puts this mode back.
    if ! app_running && [ "$(ms_since "$asked")" -lt 4500 ]; then
        fail "$(basename "$1") ended on $2 at $(display_mode), its watcher stopped: it did not wait for it"
    fi
    [ "$(display_mode)" = "$full_screen" ] || fail "the mode is \"$(display_mode)\" with the watcher stopped"
    note "$(basename "$1") waits for its stopped watcher (process $watcher) at $full_screen"
    # Continued, the watcher sees the end of its pipe at once, then waits for
    # the server to put the mode back; the program must wait on.
    coproc GRAB { exec "$grab_server"; }
    read -r -t 30 answer <&"${GRAB[0]}"
    [ "$answer" = grabbed ] || fail "grab_server did not grab the server: \"$answer\""
    kill -CONT "$watcher"
    stopped_watcher=""
    app_wait_exit 60 || fail "$(basename "$1") still runs 60 s after $2: it waits for the held-up watcher unbounded"
    waited=$(ms_since "$asked")
    echo size >&"${GRAB[1]}"
    read -r -t 30 size <&"${GRAB[0]}"
    [ "$waited" -ge 4500 ] ||
        fail "$(basename "$1") ended $waited ms after $2 with the screen at $size, which the held-up" \
            "watcher could not have put back yet"
    note "$(basename "$1") ended $waited ms after $2 with the screen at $size: its wait ran out"
    exec {GRAB[1]}>&-
    wait "$GRAB_PID"
    GRAB_PID=""
    [ "$app_status" -eq "$3" ] || fail "exit code $app_status on $2, expected $3"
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
held_escape | held_close)
    # cutting_plane, started while depth_compare holds 800 x 600, takes that
    # for the desktop's mode: once it is the last holder, only its watcher
    # brings the desktop's mode back. (KILL: depth_compare's own SDL would
    # put back the mode it started in on Escape.)
    start_full_screen "$depth_compare"
    start_full_screen "$cutting_plane"
    end_program "$depth_compare" KILL
    [ "$(display_mode)" = "$full_screen" ] || fail "the mode is \"$(display_mode)\" with cutting_plane holding it"
    if [ "$case" = held_escape ]; then
        end_with_watcher_held "$cutting_plane" Escape 27
    else
        end_with_watcher_held "$cutting_plane" close 0
    fi
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
wait_mode "$desktop" 10
note "the mode is the desktop's again: $desktop"
