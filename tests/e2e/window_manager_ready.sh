#!/bin/bash
# A window mapped the moment scripts/with-display.sh hands over its display
# is framed and shown, even when openbox is slow to start: here fontconfig's
# cache folder is an empty one of the test's own, so openbox's first start
# rescans every font, as on a fresh machine whose font cache is stale.
# Usage: window_manager_ready.sh [WITH_DISPLAY]   (default: the project's)
set -u

here=$(cd "$(dirname "$0")" && pwd)

# --inside: in the display; maps a window at once and waits up to 10 s for
# the window manager to frame and show it.
if [ "${1:-}" = --inside ]; then
    log=$2
    stdbuf -oL xev -geometry 100x100+50+50 -name first-window -event structure >"$log" 2>&1 &
    xev_pid=$!
    trap 'kill "$xev_pid" 2>/dev/null' EXIT
    for _ in $(seq 100); do
        win=$(sed -n 's/^Outer window is \(0x[0-9a-fA-F]*\).*$/\1/p' "$log")
        if [ -n "$win" ]; then
            state=$(xwininfo -id "$win" | sed -n 's/^ *Map State: *//p')
            extents=$(xprop -id "$win" -notype _NET_FRAME_EXTENTS | sed -n 's/^.* = //p')
            if [ "$state" = IsViewable ] && [ -n "$extents" ]; then
                echo "window $win framed (extents $extents) and shown"
                exit 0
            fi
        fi
        sleep 0.1
    done
    echo "FAIL: window ${win:-?} mapped at once was not framed and shown within 10 s:" \
        "${state:-no map state}, frame extents ${extents:-none}; the window manager manages" \
        "$(wmctrl -l | wc -l) windows" >&2
    exit 1
fi

with_display=${1:-$here/../../scripts/with-display.sh}
work=$(mktemp -d "${TMPDIR:-/tmp}/window-manager-ready.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/cache"
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <cachedir>$work/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
EOF

FONTCONFIG_FILE=$work/fonts.conf "$with_display" bash "$0" --inside "$work/xev.log"
status=$?
# openbox read the fonts through this configuration and so rescanned them.
if [ -z "$(ls "$work/cache")" ]; then
    echo "FAIL: openbox wrote no font cache into $work/cache: the rescan did not happen" >&2
    exit 1
fi
[ $status -eq 0 ] && echo "PASS: the first window is managed"
exit $status
