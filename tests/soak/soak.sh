#!/bin/bash
# Soak test of one program: a seeded random storm of real X input (keys with
# and without modifiers, keys the programs do not know, the mouse in and out
# of the window, buttons and the wheel, resizes from 1 x 1 to 32767 x 32767,
# minimise and restore, the focus taken away with a key held) for a given
# time, with the process's memory sampled once a second. Then checks that
# the program still responds (Escape ends it with 27), that no sanitizer
# reported anything, and that its memory stayed flat. Meant for the
# sanitizer build, in a display of its own (scripts/with-display.sh).
# Usage: soak.sh BINARY TITLE SECONDS [SEED]
# The seed (SOAK_SEED, or random when neither is given) is printed first;
# the same seed replays the same storm.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"

[ $# -ge 3 ] && [ $# -le 4 ] || { echo "usage: $0 BINARY TITLE SECONDS [SEED]" >&2; exit 2; }
binary=$1
title=$2
seconds=$3
seed=${4:-${SOAK_SEED:-$(( $(date +%s%N) % 1000000 ))}}
program=$(basename "$binary")
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped"
    exit 77
fi
echo "soak: $program for $seconds s, seed $seed (replay: $0 $binary \"$title\" $seconds $seed)"
RANDOM=$seed
e2e_setup

# Freed memory waits in ASan's quarantine before reuse; a small one keeps
# the resident size a measure of what the program holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"

# $1 random integer from 0 to $1 - 1.
rand() {
    echo $((RANDOM % $1))
}

# A random element of the arguments.
pick() {
    shift $((RANDOM % $#))
    echo "$1"
}

plain_keys="a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9 space Return Tab
BackSpace minus equal bracketleft semicolon comma period slash Left Right Up Down Home End Prior Next
Insert Delete F1 F2 F3 F5 F6 F7 F8 F9 F10 F11 F12 KP_1 KP_5 KP_Add KP_Enter Caps_Lock
Shift_L Shift_R Control_L Control_R Alt_L"
# Keys for which the programs have no code.
unmapped_keys="F13 F20 XF86AudioMute XF86Launch5 Cyrillic_ya Hangul Menu KP_Begin"
# With modifiers, only keys that the window manager takes for nothing
# (never F4, Tab, space or the arrows).
combined_keys="a e q s w x z 1 5 9 F1 F2 F10 F12 Return"
modifiers="shift ctrl alt shift+ctrl ctrl+alt shift+alt"

screen=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
screen_w=${screen% *}
screen_h=${screen#* }

# Resident memory of the program in KiB.
rss() {
    sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$app_pid/status" 2>/dev/null
}

# Client area's position and size, "X Y W H", while it is on the screen.
client_geometry() {
    xwininfo -id "$win" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Map State: IsViewable/ { viewable = 1 }
        END { if (viewable && w > 1 && h > 1 && x >= 0 && y >= 0) print x, y, w, h }'
}

# A point inside the client area; nothing when it is not on the screen (the
# window manager's menus would open on a click on the root window).
point_inside() {
    set -- $(client_geometry)
    [ $# -eq 4 ] && echo "$(($1 + $(rand "$3"))) $(($2 + $(rand "$4")))"
}

# True while the point "$1 $2" lies in the client area (which a resize a
# moment ago may still be moving).
inside_client() {
    set -- "$1" "$2" $(client_geometry)
    [ $# -eq 6 ] && [ "$1" -ge "$3" ] && [ "$1" -lt $(($3 + $5)) ] && [ "$2" -ge "$4" ] && [ "$2" -lt $(($4 + $6)) ]
}

# Moves the pointer into the client area, and there clicks, drags or turns
# the wheel; never on the frame or the root window, where a click could open
# a menu of the window manager's (whose keys would then close the window).
mouse_inside() {
    at=$(point_inside)
    [ -n "$at" ] || return 0
    xdotool mousemove $at
    [ "$1" = move ] || inside_client $at || return 0
    case $1 in
    click) xdotool click "$(pick 1 2 3)" ;;
    drag)
        to=$(point_inside)
        button=$(pick 1 3)
        [ -n "$to" ] && xdotool mousedown "$button" mousemove $to mouseup "$button"
        ;;
    wheel) xdotool click --repeat "$(($(rand 4) + 1))" "$(pick 4 5)" ;;
    esac
}

# One random action of the storm.
act() {
    case $(rand 20) in
    0 | 1 | 2 | 3) xdotool key --delay 0 "$(pick $plain_keys)" ;;
    4) xdotool key --delay 0 "$(pick $modifiers)+$(pick $combined_keys)" ;;
    5) xdotool key --delay 0 "$(pick $unmapped_keys)" ;;
    6)
        key=$(pick $plain_keys)
        xdotool keydown "$key"
        sleep "0.0$(rand 10)"
        xdotool keyup "$key"
        ;;
    7 | 8 | 9) mouse_inside move ;;
    10) xdotool mousemove "$(rand "$screen_w")" "$(rand "$screen_h")" ;;
    11) mouse_inside click ;;
    12) mouse_inside drag ;;
    13) mouse_inside wheel ;;
    14)
        case $(rand 3) in
        0) size="$(($(rand 20) + 1)) $(($(rand 20) + 1))" ;;
        1) size="$(($(rand 1200) + 100)) $(($(rand 900) + 100))" ;;
        2) size="$(pick 32767 20000) $(pick 32767 20000)" ;;
        esac
        xdotool windowsize "$win" $size
        ;;
    15)
        xdotool windowminimize "$win"
        sleep "0.$(rand 3)"
        xdotool windowactivate "$win" 2>/dev/null
        ;;
    16)
        # The focus taken away with a key held, and given back.
        key=$(pick space a Shift_L)
        xdotool keydown "$key"
        xdotool windowfocus "$root"
        xdotool keyup "$key"
        xdotool windowactivate "$win" 2>/dev/null
        ;;
    17) xdotool windowactivate "$win" 2>/dev/null ;;
    *) sleep "0.0$(rand 5)" ;;
    esac
}

root=$(xwininfo -root | sed -n 's/^.*Window id: \(0x[0-9a-f]*\).*$/\1/p')
app_start "$binary"
win=$(wait_window "$(exact_title "$title")" 60) || exit 1
focus_window "$win"

samples=""
actions=0
end=$((SECONDS + seconds))
next_sample=$SECONDS
while [ "$SECONDS" -lt "$end" ]; do
    app_running || fail "the program ended during the storm, after $actions actions (seed $seed)"
    if [ "$SECONDS" -ge "$next_sample" ]; then
        samples="$samples $(rss)"
        next_sample=$((SECONDS + 1))
    fi
    act
    actions=$((actions + 1))
done
# Nothing left held; the window back to its size and the focus.
xdotool keyup shift ctrl alt space a Shift_L 2>/dev/null
xdotool windowactivate "$win" 2>/dev/null
xdotool windowsize "$win" 800 600
sleep 1
app_running || fail "the program ended during the storm, after $actions actions (seed $seed)"
samples="$samples $(rss)"
note "$actions actions; resident memory (MiB) once a second:" $(for s in $samples; do echo $((s / 1024)); done)

# A first Escape closes a menu of the window manager's if a click opened
# one (and otherwise ends the program already).
xdotool key Escape
sleep 0.5
app_running && send_keys "$win" Escape
if ! app_wait_exit 90; then
    import -silent -window root "$e2e_work/screen.png" 2>/dev/null && keep_image "$e2e_work/screen.png" "soak_${program}_$seed.png"
    fail "Escape did not end the program within 90 s (seed $seed); active window $(xdotool getactivewindow 2>/dev/null), the program's $win"
fi
[ "$app_status" -eq 27 ] || fail "exit code $app_status after Escape, expected 27 (seed $seed)"
if grep -qE 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$app_log"; then
    fail "a sanitizer reported an error (seed $seed)"
fi

# Flat: the median of the last quarter of the samples is within 25 % and
# 64 MiB of the median of the second quarter (the first quarter warms up).
# The margin is wide because the sanitizers' allocator grows in steps to a
# plateau of its own; a leak of frame buffers or textures is far larger.
set -- $samples
count=$#
[ "$count" -ge 8 ] || { echo "PASS: $program, $actions actions (too short a run to judge memory)"; exit 0; }
median() {
    tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
early=$(echo $samples | tr ' ' '\n' | sed -n "$((count / 4 + 1)),$((count / 2))p" | median)
late=$(echo $samples | tr ' ' '\n' | sed -n "$((count * 3 / 4 + 1)),\$p" | median)
note "memory: $((early / 1024)) MiB early, $((late / 1024)) MiB late"
[ "$late" -le $((early + early / 4 + 65536)) ] ||
    fail "memory grew from $((early / 1024)) MiB to $((late / 1024)) MiB (seed $seed)"
echo "PASS: $program, $actions actions, seed $seed"
