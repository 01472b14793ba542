#!/bin/bash
# End-to-end test of the classic-style program (tests/classic_program), the
# Linux build or the Windows build under Wine, driven the same way with real
# XTEST input in the X display given by DISPLAY.
# Usage: classic_program.sh CASE COMMAND...
#   window_first  No in the first box: a 640 x 480 window with the text where
#                 it belongs; the sound is played (when SDL's disk driver
#                 records it); losing the focus stops the frames, regaining it
#                 resumes them, and so do minimising and restoring; F1 to
#                 full screen and back; Escape ends it
#   full_screen_first
#                 Yes in the first box (Escape first, where the box has no
#                 Cancel button and it does nothing): full screen with the
#                 text where it belongs; F1 to a window; Escape ends it
# COMMAND is the program, e.g. build/bin/classic_program, or
# wine build-windows/bin/classic_program.exe. CLASSIC_TRACE, when set, is
# where the program's trace is copied at the end.
# Exit code 77: skipped, as there is no display.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

[ $# -ge 2 ] || { echo "usage: $0 CASE COMMAND..." >&2; exit 2; }
case=$1
shift
# Files named in the command, made absolute: the program runs in a folder of
# its own.
program_command=()
for word in "$@"; do
    if [ -f "$word" ]; then
        word=$(cd "$(dirname "$word")" && pwd)/$(basename "$word")
    fi
    program_command+=("$word")
done
if [ -z "${DISPLAY:-}" ]; then
    echo "no DISPLAY: skipped (scripts/test.sh runs the tests in a display of its own)"
    . "$here/../support/skip.sh"; skip_test
fi
command -v xmessage >/dev/null || { echo "FAIL: xmessage (x11-utils) is missing" >&2; exit 1; }

e2e_setup
title_regex=$(exact_title "Classic GL")
box_title="Start in full screen"
under_wine=0
[ "$1" = wine ] && under_wine=1
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')

# A 16-bit mono WAV of random samples, so that the played sound can be found
# in what the audio driver wrote.
le32() {
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

make_wav() {
    bytes=4000
    {
        printf 'RIFF'
        le32 $((36 + bytes))
        printf 'WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00'
        printf 'data'
        le32 $bytes
        head -c $bytes /dev/urandom
    } >"$1"
}

hex_of() {
    od -An -v -tx1 "$@" | tr -d ' \n'
}

trace=$e2e_work/run/trace.txt
mkdir "$e2e_work/run"
make_wav "$e2e_work/run/chime.wav"
export SDL_DISKAUDIOFILE=$e2e_work/audio.raw
app_launch "$e2e_work/run" "$e2e_work/app.log" "${program_command[@]}" trace.txt

finish() {
    [ -n "${CLASSIC_TRACE:-}" ] && trace_lines >"$CLASSIC_TRACE"
}
trap 'finish; e2e_cleanup' EXIT

# Holds a key down for a moment, as a person does: the program looks at its
# key table between frames, not at every message.
press() {
    focus_window "$1"
    xdotool keydown "$2"
    sleep 0.3
    xdotool keyup "$2"
}

# Clicks the last of the buttons in the lower part of box window $1 (No, in
# a Yes/No box): the columns there that differ from the box's background.
click_last_button() {
    capture "$1" "$e2e_work/box.png"
    read -r bw bh < <(identify -format '%w %h' "$e2e_work/box.png")
    top=$((bh * 55 / 100))
    spot=$(convert "$e2e_work/box.png" -crop "${bw}x$((bh - top - 2))+0+$top" +repage -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*$/\1 \2 \3 \4 \5/p' |
        awk -v top=$top '
            NR == 1 { br = $3; bg = $4; bb = $5 }
            { d = ($3 - br)^2 + ($4 - bg)^2 + ($5 - bb)^2
              if (d > 900) { n[$1]++; if (!($1 in lo) || $2 < lo[$1]) lo[$1] = $2; if ($2 > hi[$1]) hi[$1] = $2 } }
            END {
                for (x = 0; x <= 4000; x++) {
                    on = (n[x] >= 2)
                    if (on && !run) { start = x; ylo = 1e9; yhi = -1 }
                    if (on) { if (lo[x] < ylo) ylo = lo[x]; if (hi[x] > yhi) yhi = hi[x] }
                    if (!on && run && x - start >= 20) { last = int((start + x - 1) / 2); lasty = int((ylo + yhi) / 2) + top }
                    run = on
                }
                if (last) print last, lasty
            }')
    [ -n "$spot" ] || { keep_image "$e2e_work/box.png" classic_box.png; fail "no button found in the box"; }
    read -r bx by <<<"$spot"
    read -r wx wy ww wh < <(client_geometry "$1")
    note "clicking the box's last button at $bx,$by"
    xdotool mousemove $((wx + bx)) $((wy + by)) click 1
}

# count_lit IMAGE GEOMETRY RED GREEN BLUE: the pixels in the box GEOMETRY
# whose channels (0-255) meet the three conditions, each ">N" or "<N"; in
# ImageMagick's own loops, fast enough for a whole screen.
count_lit() {
    image=$1
    geometry=$2
    shift 2
    args=()
    for channel in R G B; do
        condition=$1
        shift
        value=${condition:1}
        if [ "${condition:0:1}" = '>' ]; then
            level=$(awk -v v="$value" 'BEGIN { print v / 2.55 }')
            args+=(\( -clone 0 -channel "$channel" -separate +channel -threshold "$level%" \))
        else
            level=$(awk -v v="$value" 'BEGIN { print (255 - v) / 2.55 }')
            args+=(\( -clone 0 -channel "$channel" -separate +channel -negate -threshold "$level%" \))
        fi
    done
    convert "$image" -crop "$geometry" +repage "${args[@]}" -delete 0 -evaluate-sequence min \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Checks what the window shows: the bitmap-font line in yellow near the top
# left, the outline-font "GL" in green in the bottom-left corner, nowhere
# else, and the cube (red and blue only) in the middle.
check_text() {
    win=$1
    name=$2
    image=$e2e_work/$name.png
    capture "$win" "$image"
    read -r w h < <(identify -format '%w %h' "$image")
    yellow_in=$(count_lit "$image" 460x40+0+0 '>150' '>150' '<90')
    yellow_all=$(count_lit "$image" "${w}x$h+0+0" '>150' '>150' '<90')
    green_in=$(count_lit "$image" 220x90+0+$((h - 90)) '<90' '>150' '<90')
    green_all=$(count_lit "$image" "${w}x$h+0+0" '<90' '>150' '<90')
    cube=$(count_pixels "$image" $((w / 2 - 30)) $((h / 2 - 30)) 60 60 '(r > 100 || b > 100) && g < 60')
    note "$name: ${w}x$h, yellow $yellow_in of $yellow_all at the top left, green $green_in of $green_all at the bottom left, cube $cube of 3600 at the centre"
    if [ "$yellow_in" -lt 100 ] || [ "$yellow_in" -ne "$yellow_all" ] || [ "$green_in" -lt 500 ] ||
        [ "$green_in" -ne "$green_all" ] || [ "$cube" -lt 1800 ]; then
        keep_image "$image" "classic_${name}.png"
        fail "the text or the cube is not where it belongs in the $name"
    fi
}

# Waits for the program's window in the mode $1 (window or full) and checks
# its size and frame; prints its id.
wait_mode() {
    for _ in $(seq 100); do
        win=$(app_windows "$title_regex" | tail -n 1)
        if [ -n "$win" ]; then
            read -r x y w h < <(client_geometry "$win")
            if [ "$1" = full ] && [ "$x,$y,$w,$h" = "0,0,$screen_w,$screen_h" ]; then
                echo "$win"
                return 0
            fi
            if [ "$1" = window ] && [ "${w}x$h" = 640x480 ] &&
                xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [1-9]'; then
                echo "$win"
                return 0
            fi
        fi
        app_running || fail "the program ended before its $1 mode"
        sleep 0.1
    done
    fail "no $1 window (last seen: ${x:-?},${y:-?} ${w:-?}x${h:-?})"
}

# The trace's lines (written in text mode: CR LF on Windows), and those that
# do not depend on timing.
trace_lines() {
    tr -d '\r' <"$trace" 2>/dev/null
}

plain_trace() {
    trace_lines | grep -v '^#'
}

last_frames() {
    trace_lines | grep '^# frames' | tail -n 1 | awk '{ print $3 }'
}

# Focus to another window and back: no frame is drawn meanwhile (the picture
# holds still and the frame count stays put), and drawing resumes after.
check_focus_loss() {
    win=$1
    xmessage -geometry +700+600 -title "other window" "another window" &
    other_pid=$!
    other=""
    for _ in $(seq 50); do
        other=$(windows_titled "other window" | head -n 1)
        [ -n "$other" ] && break
        sleep 0.1
    done
    [ -n "$other" ] || fail "xmessage showed no window"
    focus_window "$other"
    sleep 1
    trace_lines | grep -q '^WM_ACTIVATE inactive$' || fail "no WM_ACTIVATE inactive when the focus went"
    stopped_at=$(last_frames)
    capture "$win" "$e2e_work/inactive1.png"
    sleep 1
    capture "$win" "$e2e_work/inactive2.png"
    changed=$(compare -metric AE "$e2e_work/inactive1.png" "$e2e_work/inactive2.png" null: 2>&1)
    [ "${changed%% *}" = 0 ] || fail "the picture changed while inactive ($changed pixels)"
    focus_window "$win"
    sleep 1
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    resumed_at=$(last_frames)
    [ "$(plain_trace | tail -n 2 | head -n 1)" = "WM_ACTIVATE active" ] ||
        fail "no WM_ACTIVATE active when the focus came back (trace ends: $(trace_lines | tail -n 3 | tr '\n' '|'))"
    [ "$resumed_at" = "$stopped_at" ] || fail "frames were drawn while inactive: $stopped_at, then $resumed_at"
    capture "$win" "$e2e_work/active.png"
    changed=$(compare -metric AE "$e2e_work/inactive2.png" "$e2e_work/active.png" null: 2>&1)
    [ "${changed%% *}" != 0 ] || fail "the picture did not move on once active again"
    note "no frame while inactive (count $stopped_at), drawing again after"
}

# Minimised and restored: deactivated before the size message, activated
# while still minimised, then sized, then active for good; no frame drawn
# while minimised.
check_minimise() {
    win=$1
    xdotool windowminimize --sync "$win"
    sleep 1
    trace_lines | grep -v '^#' | tail -n 3 | tr '\n' '|' | grep -qx 'WM_ACTIVATE inactive|WM_KILLFOCUS|WM_SIZE minimised 0x0|' ||
        fail "minimising: $(plain_trace | tail -n 3 | tr '\n' '|')"
    stopped_at=$(last_frames)
    sleep 1
    focus_window "$win"
    sleep 1
    restored=$(plain_trace | tail -n 4 | tr '\n' '|')
    [ "$restored" = 'WM_ACTIVATE active minimised|WM_SETFOCUS|WM_SIZE restored 640x480|WM_ACTIVATE active|' ] ||
        fail "restoring: $restored"
    [ "$(last_frames)" = "$stopped_at" ] || fail "frames were drawn while minimised: $stopped_at, then $(last_frames)"
    note "minimised and restored: $restored"
}

check_sound() {
    if [ "$under_wine" = 1 ] || [ "${SDL_AUDIODRIVER:-}" != disk ]; then
        note "sound: $(trace_lines | grep '^# sound') (not recorded here)"
        return
    fi
    sleep 0.5
    grep -q "$(hex_of -j 44 "$e2e_work/run/chime.wav")" <(hex_of "$SDL_DISKAUDIOFILE") ||
        fail "the samples of chime.wav are not in what the audio device played"
    note "sound: chime.wav played"
}

end_with_escape() {
    press "$1" Escape
    expect_exit 0 30
    [ "$(trace_lines | tail -n 1)" = end ] || fail "the trace does not end with the program's end"
}

box=$(wait_titled "$box_title" 60) || exit 1
note "box \"$box_title\" (window $box)"
case $case in
window_first)
    click_last_button "$box"
    win=$(wait_mode window)
    trace_lines | grep -qx 'box no' || fail "the box did not answer No"
    wait_drawn "$win" 50
    check_text "$win" window
    check_sound
    check_focus_loss "$win"
    check_minimise "$win"
    press "$win" F1
    win=$(wait_mode full)
    wait_drawn "$win" 50
    check_text "$win" full_screen
    press "$win" F1
    win=$(wait_mode window)
    end_with_escape "$win"
    ;;
full_screen_first)
    if [ "$under_wine" = 0 ]; then
        send_keys "$box" Escape
        sleep 1
        [ -n "$(windows_titled "$box_title")" ] || fail "Escape closed a box that has no Cancel button"
    fi
    send_keys "$box" Return
    win=$(wait_mode full)
    trace_lines | grep -qx 'box yes' || fail "the box did not answer Yes"
    wait_drawn "$win" 50
    check_text "$win" full_screen
    press "$win" F1
    win=$(wait_mode window)
    wait_drawn "$win" 50
    check_text "$win" window
    end_with_escape "$win"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
note "trace: $(plain_trace | tr '\n' '|')"
