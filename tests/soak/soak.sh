#!/bin/bash
# Soak test of one program: a seeded random storm of real X input (keys with
# and without modifiers, keys the programs do not know, the mouse in and out
# of the window, buttons and the wheel, resizes from 1 x 1 to 32767 x 32767,
# minimise and restore, the focus taken away with a key held), with the
# process's memory sampled once a second. Then checks that the program
# still responds (Escape ends it with 27), that no sanitizer reported
# anything, and that its memory stayed flat. Meant for the sanitizer build,
# in a display of its own (scripts/with-display.sh); it sets the sanitizer
# options itself (scripts/lib/sanitizer-env.sh).
# Usage: soak.sh BINARY TITLE SECONDS [SEED]
# The seed (SOAK_SEED, or random when neither is given) is printed first.
# The storm is a list of SECONDS x 20 actions drawn from the seed alone
# (pointer positions as fractions of the window or screen, taken when the
# action runs), so the same seed and SECONDS replay the same actions, in
# the same order and number, however fast the machine runs them. They are
# spread over SECONDS; a machine too slow for that takes longer. The count
# and a checksum of the list are printed; SOAK_LIST=FILE also writes it.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"
. "$here/../support/skip.sh"
. "$here/../../scripts/lib/sanitizer-env.sh"

[ $# -ge 3 ] && [ $# -le 4 ] || { echo "usage: $0 BINARY TITLE SECONDS [SEED]" >&2; exit 2; }
binary=$1
title=$2
seconds=$3
seed=${4:-${SOAK_SEED:-$(( $(date +%s%N) % 1000000 ))}}
program=$(basename "$binary")
case $seconds$seed in *[!0-9]*) echo "$0: SECONDS and SEED are whole numbers" >&2; exit 2 ;; esac
[ "$seconds" -ge 1 ] || { echo "$0: SECONDS must be 1 or more" >&2; exit 2; }
seed=$((10#$seed))
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped"
    skip_test
fi
actions_per_second=20
action_count=$((seconds * actions_per_second))
echo "soak: $program, $action_count actions over $seconds s, seed $seed" \
    "(replay: scripts/with-display.sh $0 $binary \"$title\" $seconds $seed)"
e2e_setup

# The sanitizers' options of every run (scripts/lib/sanitizer-env.sh). Freed
# memory waits in ASan's quarantine before reuse; a small one keeps the
# resident size a measure of what the program holds.
sanitizer_env "$(cd "$here/../.." && pwd)"
export ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16"

# The storm's own generator (a linear congruential one, the same in every
# bash), never a subshell's $RANDOM, which bash seeds afresh in each
# subshell. draw N sets r to a number from 0 to N - 1.
state=$seed
draw() {
    state=$(((state * 1103515245 + 12345) & 0x7fffffff))
    r=$(((state >> 8) % $1))
}
# draw_word WORD...: sets r to one of the words.
draw_word() {
    draw $#
    shift "$r"
    r=$1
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

# plan_action: appends one action, drawn from the generator, to the plan.
# Points are per mille of the client area ("in") or of the screen.
plan=()
plan_action() {
    local k w h
    draw 20
    case $r in
    0 | 1 | 2 | 3) draw_word $plain_keys; plan+=("key $r") ;;
    4) draw_word $modifiers; k=$r; draw_word $combined_keys; plan+=("key $k+$r") ;;
    5) draw_word $unmapped_keys; plan+=("key $r") ;;
    6) draw_word $plain_keys; k=$r; draw 10; plan+=("hold $k 0.0$r") ;;
    7 | 8 | 9) draw 1000; w=$r; draw 1000; plan+=("move in $w $r") ;;
    10) draw 1000; w=$r; draw 1000; plan+=("move screen $w $r") ;;
    11) draw 1000; w=$r; draw 1000; h=$r; draw_word 1 2 3; plan+=("click $w $h $r") ;;
    12)
        draw 1000; w=$r; draw 1000; h=$r; draw 1000; k="$w $h $r"; draw 1000; k="$k $r"
        draw_word 1 3; plan+=("drag $k $r")
        ;;
    13) draw 1000; w=$r; draw 1000; h=$r; draw 4; k="$w $h $((r + 1))"; draw_word 4 5; plan+=("wheel $k $r") ;;
    14)
        draw 3
        case $r in
        0) draw 20; w=$((r + 1)); draw 20; h=$((r + 1)) ;;
        1) draw 1200; w=$((r + 100)); draw 900; h=$((r + 100)) ;;
        2) draw_word 32767 20000; w=$r; draw_word 32767 20000; h=$r ;;
        esac
        plan+=("resize $w $h")
        ;;
    15) draw 3; plan+=("minimise 0.$r") ;;
    16) draw_word space a Shift_L; plan+=("focus_away $r") ;;
    17) plan+=("activate") ;;
    *) draw 5; plan+=("pause 0.0$r") ;;
    esac
}
for _ in $(seq "$action_count"); do
    plan_action
done
plan_sum=$(printf '%s\n' "${plan[@]}" | cksum | cut -d ' ' -f 1)
[ -n "${SOAK_LIST:-}" ] && printf '%s\n' "${plan[@]}" >"$SOAK_LIST"
note "planned $action_count actions from seed $seed, checksum $plan_sum; the first: ${plan[0]:-none}; the last: ${plan[${#plan[@]} - 1]:-none}"

screen=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
screen_w=${screen% *}
screen_h=${screen#* }

# Resident memory of the program in KiB.
rss() {
    sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$app_pid/status" 2>/dev/null
}

# The client area's position and size, "X Y W H", while it is on the screen.
storm_geometry() {
    xwininfo -id "$win" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } /Map State: IsViewable/ { viewable = 1 }
        END { if (viewable && w > 1 && h > 1 && x >= 0 && y >= 0) print x, y, w, h }'
}

# point_inside FX FY: the point at FX, FY per mille of the client area;
# nothing when the window is not on the screen (the window manager's menus
# would open on a click on the root window).
point_inside() {
    local fx=$1 fy=$2
    set -- $(storm_geometry)
    [ $# -eq 4 ] && echo "$(($1 + $3 * fx / 1000)) $(($2 + $4 * fy / 1000))"
}

# True while the point "$1 $2" lies in the client area (which a resize a
# moment ago may still be moving).
inside_client() {
    set -- "$1" "$2" $(storm_geometry)
    [ $# -eq 6 ] && [ "$1" -ge "$3" ] && [ "$1" -lt $(($3 + $5)) ] && [ "$2" -ge "$4" ] && [ "$2" -lt $(($4 + $6)) ]
}

# mouse_inside FX FY WHAT [ARG...]: moves the pointer into the client area,
# and there clicks, drags or turns the wheel; never on the frame or the root
# window, where a click could open a menu of the window manager's (whose
# keys would then close the window).
mouse_inside() {
    local at to
    at=$(point_inside "$1" "$2")
    [ -n "$at" ] || return 0
    xdotool mousemove $at
    [ "$3" = move ] || inside_client $at || return 0
    case $3 in
    click) xdotool click "$4" ;;
    drag)
        to=$(point_inside "$4" "$5")
        [ -n "$to" ] && xdotool mousedown "$6" mousemove $to mouseup "$6"
        ;;
    wheel) xdotool click --repeat "$4" "$5" ;;
    esac
}

# act ACTION: runs one action of the plan.
act() {
    set -- $1
    case $1 in
    key) xdotool key --delay 0 "$2" ;;
    hold)
        xdotool keydown "$2"
        sleep "$3"
        xdotool keyup "$2"
        ;;
    move)
        if [ "$2" = in ]; then
            mouse_inside "$3" "$4" move
        else
            xdotool mousemove $((screen_w * $3 / 1000)) $((screen_h * $4 / 1000))
        fi
        ;;
    click) mouse_inside "$2" "$3" click "$4" ;;
    drag) mouse_inside "$2" "$3" drag "$4" "$5" "$6" ;;
    wheel) mouse_inside "$2" "$3" wheel "$4" "$5" ;;
    resize) xdotool windowsize "$win" "$2" "$3" ;;
    minimise)
        xdotool windowminimize "$win"
        sleep "$2"
        xdotool windowactivate "$win" 2>/dev/null
        ;;
    focus_away)
        # The focus taken away with a key held, and given back.
        xdotool keydown "$2"
        xdotool windowfocus "$root"
        xdotool keyup "$2"
        xdotool windowactivate "$win" 2>/dev/null
        ;;
    activate) xdotool windowactivate "$win" 2>/dev/null ;;
    pause) sleep "$2" ;;
    esac
}

# Microseconds of the wall clock, in now_us.
clock() {
    now_us=${EPOCHREALTIME//[.,]/}
}

root=$(xwininfo -root | sed -n 's/^.*Window id: \(0x[0-9a-f]*\).*$/\1/p')
app_start "$binary"
win=$(wait_window "$(exact_title "$title")" 60) || exit 1
focus_window "$win"

# Warm-up, before memory is sampled: the program's memory rises to a
# plateau set by the largest frames it has drawn (the GL's frame buffers,
# the buffer views' read-backs, and the allocator's pools, which keep what
# was freed). So the window is taken first through the largest sizes the
# storm asks for, in every buffer view and a paused frame's stages, and
# then back; the storm then starts from that plateau, and a rise during it
# is what it holds on to, not when its largest frame happened to come.
window_size() {
    xwininfo -id "$win" 2>/dev/null | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }'
}
# Tab once per view, so the colours come back: the mirror has a stencil view.
views="Tab Tab"
[ "$program" = stencil_mirror ] && views="Tab Tab Tab"
for size in "32767 32767" "20000 32767" "32767 20000" "20000 20000"; do
    act "resize $size"
    # Until the window manager has settled the size (at most 5 s).
    last=""
    for _ in $(seq 50); do
        now=$(window_size)
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.1
    done
    for key in $views P Left Left Right P; do
        act "key $key"
        sleep 0.1
    done
done
act "resize 800 600"
sleep 1
warm=$(rss)
note "warm-up: the largest window $last, resident memory $((${warm:-0} / 1024)) MiB"

samples=""
actions=0
clock
start_us=$now_us
next_sample=$now_us
for action in "${plan[@]}"; do
    app_running || fail "the program ended during the storm, after $actions actions (seed $seed)"
    clock
    if [ "$now_us" -ge "$next_sample" ]; then
        samples="$samples $(rss)"
        next_sample=$((now_us + 1000000))
    fi
    # Action N is due N / actions_per_second seconds after the start.
    due=$((start_us + actions * 1000000 / actions_per_second))
    if [ "$now_us" -lt "$due" ]; then
        wait_us=$((due - now_us))
        sleep "$((wait_us / 1000000)).$(printf '%06d' $((wait_us % 1000000)))"
    fi
    act "$action"
    actions=$((actions + 1))
done
clock
storm_ms=$(((now_us - start_us) / 1000))
# Nothing left held; the window back to its size and the focus.
xdotool keyup shift ctrl alt space a Shift_L 2>/dev/null
xdotool windowactivate "$win" 2>/dev/null
xdotool windowsize "$win" 800 600
sleep 1
app_running || fail "the program ended during the storm, after $actions actions (seed $seed)"
samples="$samples $(rss)"
note "$actions actions (checksum $plan_sum) in $((storm_ms / 1000)).$(printf '%03d' $((storm_ms % 1000))) s; resident memory (MiB) once a second:" $(for s in $samples; do echo $((s / 1024)); done)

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
if grep -qE 'ERROR: AddressSanitizer|ERROR: LeakSanitizer|Sanitizer has encountered a fatal error|runtime error:' "$app_log"; then
    fail "a sanitizer reported an error (seed $seed)"
fi

# Flat: the median of the last quarter of the samples is within 25 % and
# 64 MiB of the median of the second quarter (after the warm-up above, the
# first quarter still settles), or of the warm-up's plateau if that is
# higher.
# The margin is wide because the sanitizers' allocator grows in steps to a
# plateau of its own; a leak of frame buffers or textures is far larger.
set -- $samples
count=$#
[ "$count" -ge 8 ] || { echo "PASS: $program, $actions actions (checksum $plan_sum), seed $seed (too short a run to judge memory)"; exit 0; }
median() {
    tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
early=$(echo $samples | tr ' ' '\n' | sed -n "$((count / 4 + 1)),$((count / 2))p" | median)
# (or what the warm-up left, where the allocator has since given some back)
[ "${warm:-0}" -le "$early" ] || early=$warm
late=$(echo $samples | tr ' ' '\n' | sed -n "$((count * 3 / 4 + 1)),\$p" | median)
note "memory: $((early / 1024)) MiB early, $((late / 1024)) MiB late"
[ "$late" -le $((early + early / 4 + 65536)) ] ||
    fail "memory grew from $((early / 1024)) MiB to $((late / 1024)) MiB (seed $seed)"
echo "PASS: $program, $actions actions (checksum $plan_sum), seed $seed"
