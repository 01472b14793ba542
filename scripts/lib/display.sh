# A display of one's own: a fresh Xvfb with openbox managing its windows.
# Sourced (POSIX sh) by scripts/with-display.sh and by the Wine tests.
#   display_start  starts both and exports DISPLAY; returns 2 after saying
#                  why on standard error when either does not come up
#   display_stop   stops both and removes their logs; safe to call again
# The screen is 1280x1024x24 unless WITH_DISPLAY_SCREEN says otherwise;
# WITH_DISPLAY_XVFB_ARGS adds arguments to Xvfb's (such as -extension GLX);
# WITH_DISPLAY_DEFAULT_SCREEN=N makes DISPLAY name screen N of a server given
# more screens there (-screen 1 ...), and openbox manages that screen.
# openbox reads openbox-rc.xml beside this file and nothing of the user's
# (display_start_wm). A sourcing script that is not bash sets display_lib_dir
# to this file's folder first.

display_lib_dir=${display_lib_dir:-$(cd "$(dirname "${BASH_SOURCE:-$0}")" && pwd)}
display_work=""
display_xvfb_pid=""
display_wm_pid=""
display_probe_pid=""

display_stop() {
    display_stop_probe
    [ -n "$display_wm_pid" ] && kill "$display_wm_pid" 2>/dev/null && wait "$display_wm_pid" 2>/dev/null
    [ -n "$display_xvfb_pid" ] && kill "$display_xvfb_pid" 2>/dev/null && wait "$display_xvfb_pid" 2>/dev/null
    display_wm_pid=""
    display_xvfb_pid=""
    [ -n "$display_work" ] && rm -rf "$display_work"
    display_work=""
}

# Ends the probe window's process; the server then destroys its window.
display_stop_probe() {
    [ -n "$display_probe_pid" ] && kill "$display_probe_pid" 2>/dev/null && wait "$display_probe_pid" 2>/dev/null
    display_probe_pid=""
}

# Waits up to $1 tenths of a second for the command in the remaining
# arguments to succeed.
display_wait_for() {
    display_tries=$1
    shift
    while [ "$display_tries" -gt 0 ]; do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
        display_tries=$((display_tries - 1))
    done
    return 1
}

# True once window $1 is framed by the window manager and shown.
display_framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' &&
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Starts openbox with the project's settings alone: its environment is made
# afresh, with HOME and the XDG folders in the display's own folder, so that
# no configuration, menu, theme or font setting of the user's is read (only
# FONTCONFIG_FILE and FONTCONFIG_PATH pass through, for tests that give the
# fonts a cache of their own), and PATH holds only the system's folders. An
# empty menu stands where openbox looks for one. Sets display_wm_pid.
display_start_wm() {
    display_home=$display_work/home
    mkdir -p "$display_home" "$display_work/xdg/config/openbox" "$display_work/xdg/data" \
        "$display_work/xdg/cache"
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
        '<openbox_menu xmlns="http://openbox.org/3.4/menu"/>' >"$display_work/xdg/config/openbox/menu.xml"
    display_openbox=$(command -v openbox)
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" LANG=C.UTF-8 HOME="$display_home" \
        XDG_CONFIG_HOME="$display_work/xdg/config" XDG_CONFIG_DIRS="$display_work/xdg/config" \
        XDG_DATA_HOME="$display_work/xdg/data" XDG_DATA_DIRS=/usr/local/share:/usr/share \
        XDG_CACHE_HOME="$display_work/xdg/cache" \
        ${FONTCONFIG_FILE:+"FONTCONFIG_FILE=$FONTCONFIG_FILE"} ${FONTCONFIG_PATH:+"FONTCONFIG_PATH=$FONTCONFIG_PATH"} \
        "$display_openbox" --sm-disable --config-file "$display_lib_dir/openbox-rc.xml" >"$display_work/openbox.log" 2>&1 &
    display_wm_pid=$!
}

display_start() {
    if [ ! -r "$display_lib_dir/openbox-rc.xml" ]; then
        echo "with-display: no openbox settings at $display_lib_dir/openbox-rc.xml" >&2
        return 2
    fi
    for display_tool in Xvfb openbox xdpyinfo wmctrl xev xprop xwininfo; do
        if ! command -v "$display_tool" >/dev/null 2>&1; then
            echo "with-display: '$display_tool' not found (scripts/deps.sh installs it)" >&2
            return 2
        fi
    done
    display_work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")

    # Xvfb chooses a free display number itself and writes it to the fd
    # given with -displayfd; a few attempts cover the race with another
    # server.
    display_number=""
    for display_attempt in 1 2 3; do
        rm -f "$display_work/display"
        # shellcheck disable=SC2086
        Xvfb -displayfd 3 -screen 0 "${WITH_DISPLAY_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
            ${WITH_DISPLAY_XVFB_ARGS:-} \
            3>"$display_work/display" 2>"$display_work/xvfb.log" &
        display_xvfb_pid=$!
        display_tries=100
        while [ "$display_tries" -gt 0 ] && kill -0 "$display_xvfb_pid" 2>/dev/null; do
            display_number=$(head -n 1 "$display_work/display" 2>/dev/null || true)
            [ -n "$display_number" ] && break
            sleep 0.1
            display_tries=$((display_tries - 1))
        done
        if [ -n "$display_number" ] && DISPLAY=":$display_number" display_wait_for 100 xdpyinfo; then
            break
        fi
        kill "$display_xvfb_pid" 2>/dev/null
        wait "$display_xvfb_pid" 2>/dev/null
        display_xvfb_pid=""
        display_number=""
    done
    if [ -z "$display_number" ]; then
        echo "with-display: Xvfb did not start:" >&2
        cat "$display_work/xvfb.log" >&2
        display_stop
        return 2
    fi

    export DISPLAY=":$display_number${WITH_DISPLAY_DEFAULT_SCREEN:+.$WITH_DISPLAY_DEFAULT_SCREEN}"
    display_start_wm
    if ! display_wait_for 100 wmctrl -m; then
        echo "with-display: openbox did not start on $DISPLAY:" >&2
        cat "$display_work/openbox.log" >&2
        display_stop
        return 2
    fi

    # openbox answers wmctrl -m as soon as it has announced itself, which
    # can be well before it handles map requests (its first start rescans
    # the fonts when fontconfig's cache is stale), and a window mapped in
    # that gap is never shown. So the display is ready only once openbox has
    # framed a probe window of our own. A probe mapped too early is lost like
    # any other window: each gets 2 s, then the next one is mapped, for up to
    # 30 s in all.
    display_ready=""
    display_probes=0
    while [ -z "$display_ready" ] && [ "$display_probes" -lt 15 ] && kill -0 "$display_wm_pid" 2>/dev/null; do
        display_probes=$((display_probes + 1))
        # Made here: the background job may open it only after the first look.
        : >"$display_work/probe.log"
        stdbuf -oL xev -geometry 16x16+0+0 -name with-display-probe -event structure \
            >"$display_work/probe.log" 2>&1 &
        display_probe_pid=$!
        display_tries=20
        while [ "$display_tries" -gt 0 ]; do
            display_probe=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\).*$/\1/p' "$display_work/probe.log")
            if [ -n "$display_probe" ] && display_framed "$display_probe"; then
                display_ready=yes
                break
            fi
            sleep 0.1
            display_tries=$((display_tries - 1))
        done
        display_stop_probe
    done
    if [ -z "$display_ready" ]; then
        if kill -0 "$display_wm_pid" 2>/dev/null; then
            echo "with-display: openbox runs on $DISPLAY but framed none of $display_probes probe windows" \
                "in $((display_probes * 2)) s, so a program's window would not be shown. openbox's output:" >&2
        else
            echo "with-display: openbox ended before it framed a probe window on $DISPLAY; its output:" >&2
        fi
        if [ -s "$display_work/openbox.log" ]; then cat "$display_work/openbox.log" >&2; else echo "(none)" >&2; fi
        display_stop
        return 2
    fi
    return 0
}
