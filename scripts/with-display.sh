#!/bin/sh
# Runs a command in a display of its own: a fresh Xvfb with openbox managing
# its windows. Both are stopped afterwards, however the command ends.
# Usage: scripts/with-display.sh CMD [ARG...]; the exit code is CMD's.
# The screen is 1280x1024x24 unless WITH_DISPLAY_SCREEN says otherwise.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARG...]" >&2
    exit 2
fi

for tool in Xvfb openbox xdpyinfo wmctrl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-display: '$tool' not found (scripts/deps.sh installs it)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
xvfb_pid=""
wm_pid=""

stop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    wm_pid=""
    xvfb_pid=""
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Waits up to $1 tenths of a second for the command in the remaining
# arguments to succeed.
wait_for() {
    tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

# Xvfb chooses a free display number itself and writes it to the fd given
# with -displayfd; a few attempts cover the race with another server.
display=""
for attempt in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${WITH_DISPLAY_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    tries=100
    while [ "$tries" -gt 0 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
        display=$(head -n 1 "$work/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        sleep 0.1
        tries=$((tries - 1))
    done
    if [ -n "$display" ] && DISPLAY=":$display" wait_for 100 xdpyinfo; then
        break
    fi
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    display=""
done
if [ -z "$display" ]; then
    echo "with-display: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 2
fi

export DISPLAY=":$display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
if ! wait_for 100 wmctrl -m; then
    echo "with-display: openbox did not start managing windows on $DISPLAY:" >&2
    cat "$work/openbox.log" >&2
    exit 2
fi

"$@"
status=$?
exit $status
