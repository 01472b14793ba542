# Helpers of the Wine tests (sourced by run.sh): the Wine prefix, the
# programs' titles, and the names run.sh uses for the shared helpers of
# tests/e2e/lib.sh (starting a program, finding its window, its exit code,
# keys, screenshots), whose display comes from scripts/lib/display.sh, as
# scripts/with-display.sh's does.

wine_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$wine_lib_dir/../../scripts/lib/display.sh"
. "$wine_lib_dir/../e2e/lib.sh"

# --- display, window manager and Wine ---------------------------------------

# A fresh Xvfb with openbox, on a free display number of its own choosing.
# Sets DISPLAY. From here on the run has a HOME of its own in work_dir:
# Wine would otherwise link the prefix's Desktop and Documents to the
# user's folders, read the user's fonts and font settings, and the tools
# their settings (the X server's cookie, if any, is still found).
start_display()
{
    export XAUTHORITY="${XAUTHORITY:-${HOME:-}/.Xauthority}"
    export HOME="$work_dir/home"
    mkdir -p "$HOME"
    unset XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_DATA_HOME XDG_CACHE_HOME
    display_start
}

# One prefix and one persistent wineserver for every run; no menu entries
# or file types of Wine's are made.
start_wine()
{
    export WINEPREFIX="$work_dir/wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p || return 1
    wine wineboot -i >"$work_dir/wineboot.log" 2>&1
}

stop_all()
{
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
    fi
    display_stop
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
# no mouse move reaches it unasked. Sets program_pid (and app_pid).
launch()
{
    local runner=$1 program=$2
    xdotool mousemove 1279 1023
    if [ "$runner" = wine ]; then
        app_launch "$windows_bin" "$out_dir/$runner-$program.log" wine "./$program.exe"
    else
        app_launch "$linux_bin" "$out_dir/$runner-$program.log" "./$program"
    fi
    program_pid=$app_pid
}

# The shared helpers follow app_pid; a test may start a program itself and
# set program_pid alone (its output is then not known here).
follow_program()
{
    if [ "${app_pid:-}" != "$program_pid" ]; then
        app_pid=$program_pid
        app_log=""
    fi
}

# find_window TITLE: prints the id of the program's shown window with
# exactly this title, waiting up to a minute (Wine's first start is slow);
# says what it saw instead when there is none.
find_window()
{
    follow_program
    (wait_window "$(exact_title "$1")" 60)
}

# wait_exit: waits up to 30 s for the program to end and sets exit_code to
# its exit code, or to "none" (after killing it) when it doesn't end. (Not
# for a subshell: only this shell can wait for its child.)
wait_exit()
{
    follow_program
    if app_wait_exit 30; then
        exit_code=$app_status
    else
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        exit_code=none
    fi
}

# press_key ID KEY: focuses the window and sends the key; a window that
# does not take the focus is said on standard error and shows in the checks.
press_key()
{
    (send_keys "$1" "$2")
}

# --- screenshots ------------------------------------------------------------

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

# wine_e2e_cases SCRIPT TAG LABEL PROGRAM CASE...: the cases of the Linux
# end-to-end script tests/e2e/SCRIPT, run on PROGRAM.exe, each a check
# "[wine] PROGRAM LABEL, CASE" with its output in wine-PROGRAM-TAG-CASE.log.
# The script is given one named after the program that becomes Wine running
# the .exe (the same process throughout, so that a case can stop and step
# it).
wine_e2e_cases()
{
    local script=$1 tag=$2 label=$3 program=$4 case wrapper=$work_dir/wine-run/$4 log
    shift 4
    mkdir -p "$work_dir/wine-run"
    printf '#!/bin/sh\ncd "%s" && exec wine "./%s.exe"\n' "$windows_bin" "$program" >"$wrapper"
    chmod +x "$wrapper"
    for case in "$@"; do
        log=$out_dir/wine-$program-$tag-$case.log
        (cd "$out_dir" && bash "$source_dir/tests/e2e/$script" "$wrapper" "$(program_title "$program")" "$case") \
            >"$log" 2>&1
        check "[wine] $program $label, $case" "$(grep -E '^(PASS|FAIL)' "$log" | head -n 1) (see $log)" \
            grep -q '^PASS' "$log"
    done
    rm -f "$wrapper"
}
