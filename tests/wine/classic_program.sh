# The classic-style program in the Wine tests (sourced by run.sh): both cases
# of tests/e2e/classic_program.sh under each runner, then, as the
# differential check, the two builds' traces compared line for line (the
# messages the window procedure was handed and what the program did, leaving
# out the lines that depend on timing).

# traces_match A B: both traces hold lines, and the same ones.
traces_match()
{
    [ -n "$(grep -v '^#' "$1" 2>/dev/null)" ] && [ -n "$(grep -v '^#' "$2" 2>/dev/null)" ] &&
        diff <(grep -v '^#' "$1") <(grep -v '^#' "$2")
}

classic_program_checks()
{
    local runner case status trace log
    local -a command
    if [ ! -f "$windows_bin/classic_program.exe" ]; then
        note "no classic_program.exe in $windows_bin: its checks skipped"
        return
    fi
    for runner in "${runners[@]}"; do
        if [ "$runner" = wine ]; then
            command=(wine "$windows_bin/classic_program.exe")
        else
            command=("$linux_bin/classic_program")
        fi
        for case in window_first full_screen_first; do
            trace=$out_dir/$runner-classic_program-$case.trace
            log=$out_dir/$runner-classic_program-$case.log
            rm -f "$trace"
            xdotool mousemove 1279 1023
            CLASSIC_TRACE=$trace SDL_AUDIODRIVER=disk \
                bash "$source_dir/tests/e2e/classic_program.sh" "$case" "${command[@]}" >"$log" 2>&1
            status=$?
            check "[$runner] classic_program $case" \
                "$(grep -v -e '^trace:' -e '^ALSA' "$log" | grep -v '^$' | tail -n 1)" test $status -eq 0
        done
    done
    [ ${#runners[@]} -eq 2 ] || return
    for case in window_first full_screen_first; do
        local linux_trace=$out_dir/linux-classic_program-$case.trace wine_trace=$out_dir/wine-classic_program-$case.trace
        # Two missing or empty traces are the same, but nothing was compared.
        check "[diff] classic_program $case" "the same messages and steps ($(grep -vc '^#' "$wine_trace" 2>/dev/null) lines)" \
            traces_match "$linux_trace" "$wine_trace"
    done
}
