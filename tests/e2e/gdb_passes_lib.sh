# Helpers of the end-to-end tests that compare the frames of given passes
# (sourced after lib.sh; they use e2e_work, app_dir and program): the
# program run under gdb, which reads its commands from a FIFO (held open on
# descriptor 7) and writes its output, and the program's, to gdb.log. A
# breakpoint at scene_render counts the passes: stopped at its hit P + 1,
# the window shows the frame of pass P, as SwapBuffers puts it on the screen
# before it returns. gdb_hit is the hit it is stopped at.
gdb_pid=""
gdb_seq=0
gdb_hit=0

# Sends gdb the command lines "$@" and waits up to 120 s for it to have
# run them; sets gdb_out to what they printed.
gdb_do() {
    gdb_seq=$((gdb_seq + 1))
    printf '%s\n' "echo @start $gdb_seq\\n" "$@" "echo @done $gdb_seq\\n" >&7 || fail "gdb is not reading its commands"
    tenths=1200
    until grep -q "@done $gdb_seq\$" "$e2e_work/gdb.log"; do
        [ "$tenths" -le 0 ] && fail "gdb did not run \"$*\" within 120 s"
        kill -0 "$gdb_pid" 2>/dev/null || fail "gdb ended"
        sleep 0.1
        tenths=$((tenths - 1))
    done
    gdb_out=$(sed -n "/@start $gdb_seq\$/,/@done $gdb_seq\$/p" "$e2e_work/gdb.log")
}

gdb_start() {
    rm -f "$e2e_work/gdb.in" && mkfifo "$e2e_work/gdb.in" || fail "could not make gdb's FIFO"
    : >"$e2e_work/gdb.log"
    app_log=$e2e_work/gdb.log
    (cd "$app_dir" && exec gdb -nx -q "$app_dir/$program") <"$e2e_work/gdb.in" >>"$app_log" 2>&1 &
    gdb_pid=$!
    app_pid=""
    exec 7>"$e2e_work/gdb.in"
    gdb_do 'set confirm off' 'set pagination off' 'set width 0' 'set height 0' 'break scene_render'
    gdb_hit=0
}

# Lets the program run on to hit $1 of the breakpoint (it runs from the
# start the first time) and checks that gdb counted the same.
gdb_run_to() {
    if [ "$gdb_hit" -eq 0 ]; then
        gdb_do "ignore 1 $(($1 - 1))" 'run </dev/null' 'info inferiors' 'info breakpoints'
        app_pid=$(echo "$gdb_out" | sed -n 's/^\* *1 *process \([0-9]*\) .*$/\1/p')
        [ -n "$app_pid" ] || fail "gdb did not start the program"
    else
        gdb_do "continue $(($1 - gdb_hit))" 'info breakpoints'
    fi
    hits=$(echo "$gdb_out" | sed -n 's/^.*breakpoint already hit \([0-9]*\) times\{0,1\}$/\1/p')
    [ "$hits" = "$1" ] || fail "the program did not stop at pass $1 of scene_render (gdb: ${hits:-no} hits)"
    gdb_hit=$1
}

# Ends the program and gdb. The program is killed first, so that a gdb still
# waiting for it to stop (after a failure) reads its commands again.
gdb_stop() {
    if [ -n "$gdb_pid" ]; then
        [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
        printf '%s\n' kill quit >&7 2>/dev/null
        exec 7>&-
        wait "$gdb_pid" 2>/dev/null
        gdb_pid=""
    fi
}

# Runs the stopped program one pass at a time, for at most 200 passes,
# until the command "$@" succeeds.
pass_until() {
    for step in $(seq 1 200); do
        "$@" && return 0
        gdb_run_to $((gdb_hit + 1))
    done
    return 1
}

# Waits up to $2 seconds for a framed window of the stopped program titled
# like $1 (wait_window also waits for a drawn frame, which a program stopped
# before its first frame has not presented); sets win to its id.
wait_framed() {
    tenths=$(($2 * 10))
    while [ "$tenths" -gt 0 ]; do
        win=$(app_windows "$1" | head -n 1)
        if [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            return 0
        fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    fail "no framed window titled /$1/ within $2 s"
}

# Saves the window $1 of the stopped (or paused) program as $2 once two
# screenshots in a row agree.
capture_settled() {
    capture "$1" "$2"
    for try in $(seq 1 50); do
        capture "$1" "$e2e_work/again.png"
        [ "$(compare -metric AE "$2" "$e2e_work/again.png" null: 2>&1)" = 0 ] && return 0
        mv "$e2e_work/again.png" "$2"
        sleep 0.1
    done
    fail "the window of the stopped or paused program kept changing"
}
