# The programs' message boxes under Wine (sourced by run.sh, which gives
# check, note, launch and the display).
#   help_box_cases PROGRAM   --help, and for depth_compare an unknown
#                            argument: the text in a box laid out for one
#                            (what Wine's message box trace shows of it),
#                            the box whole within the screen, and Return
#                            ends the program with 0, or 2 for the refusal
#   box_above_window_case    tests/e2e/box_above_window.sh on
#                            stencil_mirror.exe: the box about a bad image
#                            stays above the program's window after that
#                            window is activated

# The text of the first box the program showed, as Wine's trace of it gives
# it: a C-style string (\n for a line break), cut short after a few hundred
# characters.
box_trace_text()
{
    sed -n 's/^.*MSGBOX_OnInit L"\(.*\)"\(\.\.\.\)\{0,1\}$/\1/p' "$1" | head -n 1
}

# within_screen ID: the window, frame included, lies on the screen.
within_screen()
{
    local x y w h screen_w screen_h
    read -r x y w h < <(client_geometry "$1")
    read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ]
}

# help_in_box_layout PROGRAM TEXT: the summary as one paragraph first, no
# columns and no usage line (the terminal's text starts with the program's
# name, has a usage line, columns, and a summary over lines).
help_in_box_layout()
{
    local first=${2%%'\n'*}
    [ -n "$2" ] && [[ $2 != "$1:"* && $2 != *"  "* && $2 != *Usage:* && $first = *. ]]
}

# usage_in_box_layout TEXT: the argument named, then the options one a line.
usage_in_box_layout()
{
    [[ $1 = 'Unknown argument \"--bogus\".\n\nOptions:\n-f, --full-screen: switch '* ]]
}

help_box_cases()
{
    local program=$1 option expected box text log
    local options=(--help)
    [ "$program" = depth_compare ] && options+=(--bogus)
    for option in "${options[@]}"; do
        log=$out_dir/wine-$program-${option#--}.log
        : >"$log"
        xdotool mousemove 1279 1023
        app_launch "$windows_bin" "$log" env WINEDEBUG=+msgbox wine "./$program.exe" "$option"
        program_pid=$app_pid
        box=$(find_window "$program")
        check "[wine] $program $option" "a box titled \"$program\"" test -n "$box"
        if [ -z "$box" ]; then
            kill "$program_pid" 2>/dev/null
            wait "$program_pid" 2>/dev/null
            continue
        fi
        screenshot "$box" "$out_dir/wine-$program-${option#--}-box.png"
        text=$(box_trace_text "$log")
        if [ "$option" = --help ]; then
            check "[wine] $program $option" "laid out for a box: \"${text:0:120}...\"" \
                help_in_box_layout "$program" "$text"
            expected=0
        else
            check "[wine] $program $option" "laid out for a box: \"${text:0:120}...\"" \
                usage_in_box_layout "$text"
            expected=2
        fi
        check "[wine] $program $option" "the box within the screen: $(client_geometry "$box")" within_screen "$box"
        press_key "$box" Return
        wait_exit
        check "[wine] $program $option" "exit code $exit_code after Return" test "$exit_code" = $expected
    done
}

box_above_window_case()
{
    local wrapper=$work_dir/wine-box/stencil_mirror log=$out_dir/wine-stencil_mirror-box-above-window.log
    mkdir -p "$work_dir/wine-box"
    # Run from the script's own folder, which holds the bad image: the
    # working directory is searched before the program's.
    printf '#!/bin/sh\nexec wine "%s/stencil_mirror.exe"\n' "$windows_bin" >"$wrapper"
    chmod +x "$wrapper"
    bash "$source_dir/tests/e2e/box_above_window.sh" "$wrapper" >"$log" 2>&1
    check "[wine] stencil_mirror box above its window" "$(grep -E '^(PASS|FAIL)' "$log" | head -n 1) (see $log)" \
        grep -q '^PASS' "$log"
    rm -f "$wrapper"
}
