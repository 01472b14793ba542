#!/bin/sh
# Runs a command in a display of its own: a fresh Xvfb with openbox managing
# its windows. Both are stopped afterwards, however the command ends.
# Usage: scripts/with-display.sh CMD [ARG...]; the exit code is CMD's.
# The screen is 1280x1024x24 unless WITH_DISPLAY_SCREEN says otherwise;
# WITH_DISPLAY_XVFB_ARGS adds arguments to Xvfb's (such as -extension GLX).
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD [ARG...]" >&2
    exit 2
fi

for tool in Xvfb openbox xdpyinfo wmctrl xev xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "with-display: '$tool' not found (scripts/deps.sh installs it)" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
xvfb_pid=""
wm_pid=""
probe_pid=""

stop() {
    stop_probe
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    wm_pid=""
    xvfb_pid=""
    rm -rf "$work"
}
# Ends the probe window's process; the server then destroys its window.
stop_probe() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null && wait "$probe_pid" 2>/dev/null
    probe_pid=""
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
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -screen 0 "${WITH_DISPLAY_SCREEN:-1280x1024x24}" -nolisten tcp -noreset ${WITH_DISPLAY_XVFB_ARGS:-} \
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
    echo "with-display: openbox did not start on $DISPLAY:" >&2
    cat "$work/openbox.log" >&2
    exit 2
fi

# True once window $1 is framed by the window manager and shown.
framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# openbox answers wmctrl -m as soon as it has announced itself, which can be
# well before it handles map requests (its first start rescans the fonts
# when fontconfig's cache is stale), and a window mapped in that gap is
# never shown. So the display is ready only once openbox has framed a probe
# window of our own. A probe mapped too early is lost like any other window:
# each gets 2 s, then the next one is mapped, for up to 30 s in all.
ready=""
probes=0
while [ -z "$ready" ] && [ "$probes" -lt 15 ] && kill -0 "$wm_pid" 2>/dev/null; do
    probes=$((probes + 1))
    stdbuf -oL xev -geometry 16x16+0+0 -name with-display-probe -event structure >"$work/probe.log" 2>&1 &
    probe_pid=$!
    tries=20
    while [ "$tries" -gt 0 ]; do
        probe=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\).*$/\1/p' "$work/probe.log")
        if [ -n "$probe" ] && framed "$probe"; then
            ready=yes
            break
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    stop_probe
done
if [ -z "$ready" ]; then
    if kill -0 "$wm_pid" 2>/dev/null; then
        echo "with-display: openbox runs on $DISPLAY but framed none of $probes probe windows in" \
            "$((probes * 2)) s, so a program's window would not be shown. openbox's output:" >&2
    else
        echo "with-display: openbox ended before it framed a probe window on $DISPLAY; its output:" >&2
    fi
    [ -s "$work/openbox.log" ] && cat "$work/openbox.log" >&2 || echo "(none)" >&2
    exit 2
fi

"$@"
status=$?
exit $status
