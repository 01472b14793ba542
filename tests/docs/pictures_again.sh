#!/bin/bash
# scripts/screenshots.sh makes cutting_plane's README picture and animation
# twice in the display the tests run in: the two runs must give the same
# bytes, and the animation must show the switch in both positions, named in
# its caption band: the first and third runs of 12 frames with the cut on
# (the yellow sphere in the hole), the second with it off (no yellow), then
# four frames blending the last into the first, so the loop has no jump.
# Usage: pictures_again.sh CUTTING_PLANE_BINARY
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/support/skip.sh"
binary=${1:-}
[ -x "$binary" ] || skip_test "no cutting_plane binary ($binary)"
[ -n "${DISPLAY:-}" ] || skip_test "no DISPLAY"
for tool in gdb xdotool convert import; do
    command -v "$tool" >/dev/null 2>&1 || skip_test "no $tool"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/pictures-again.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

for run in 1 2; do
    # The script bounds each of its waits; timeout only stops a run that
    # hangs in a tool.
    timeout 100 "$root/scripts/screenshots.sh" --in-display "$binary" "$work/$run.png" "$work/$run.gif" \
        >"$work/$run.log" 2>&1 || { cat "$work/$run.log"; echo "FAIL: run $run of the script failed"; exit 1; }
done
cmp -s "$work/1.png" "$work/2.png" || fail "the two runs made different pictures"
cmp -s "$work/1.gif" "$work/2.gif" || fail "the two runs made different animations"

convert "$work/1.gif" -coalesce "$work/frame-%02d.png" || exit 1
frames=$(ls "$work"/frame-*.png | wc -l)
[ "$frames" -eq 40 ] || fail "$frames frames, expected 40 (36 and 4 blending the loop)"
# Frame N (from 0): its caption band (the bottom 40 rows, 320 wide) and its
# yellow pixels (the sphere through the cut).
band() { convert "$work/frame-$(printf %02d "$1").png" -crop 320x40+0+320 +repage "$work/band$1.ppm"; }
yellow() {
    convert "$work/frame-$(printf %02d "$1").png" -crop 320x320+0+0 +repage -depth 8 txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*$/\1 \2 \3/p' |
        awk '$1 >= 150 && $2 >= 150 && $3 <= 60 { n++ } END { print n + 0 }'
}
for n in 0 11 12 23 24; do band "$n"; done
cmp -s "$work/band0.ppm" "$work/band11.ppm" || fail "the caption changes within the first 12 frames"
cmp -s "$work/band0.ppm" "$work/band24.ppm" || fail "frames 1 and 25 (both cut on) have different captions"
cmp -s "$work/band12.ppm" "$work/band23.ppm" || fail "the caption changes within frames 13 to 24"
cmp -s "$work/band0.ppm" "$work/band12.ppm" && fail "frames 1 and 13 have the same caption: no switch named"
for n in 0 11; do
    [ "$(yellow "$n")" -ge 500 ] || fail "frame $((n + 1)), cut on: the sphere does not show ($(yellow "$n") yellow pixels)"
done
for n in 12 23; do
    [ "$(yellow "$n")" -eq 0 ] || fail "frame $((n + 1)), cut off: $(yellow "$n") yellow pixels"
done

# The blend starts near the last frame and ends near the first.
near() { compare -metric RMSE "$work/frame-$(printf %02d "$1").png" "$work/frame-$(printf %02d "$2").png" null: 2>&1 |
    sed -n 's/^.*(\([0-9.e-]*\)).*$/\1/p' | awk '{ exit !($1 < 0.08) }'; }
near 36 35 || fail "the first blended frame is far from the last real one"
near 39 0 || fail "the last blended frame is far from the first: the loop jumps"

[ "$status" = 0 ] && echo "pictures again: the same bytes twice, 40 frames, the cut on, off and on, each named, the loop closed"
exit "$status"
