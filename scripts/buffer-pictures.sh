#!/bin/bash
# Makes the pictures of the buffers in docs/how-it-works.md from real frames
# (scripts/lib/pictures.sh): the buffer view is cycled with Tab key messages.
#
#   scripts/buffer-pictures.sh [BUILD_DIR]    (default: build)
#
# Writes docs/images/buffers/<program>_<shot>.png. Needs ImageMagick; runs
# in a display of its own (scripts/with-display.sh).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/images/buffers
. "$root/scripts/lib/pictures.sh"

frames=$(mktemp -d "${TMPDIR:-/tmp}/buffer-pictures.XXXXXX")
trap 'rm -rf "$frames"' EXIT
pictures_frames "$root" "$build" pictures "$frames"

mkdir -p "$out"
rm -f "$out"/*.png
for frame in "$frames"/*.ppm; do
    png_of "$frame" "$out/$(basename "$frame" .ppm).png"
done
# The cutting quad's depth lies a hair in front of the face: the difference
# of the two depth pictures, stretched (0 to 3 grey levels), shows where.
# Its lines are the grey levels that the depth view skips (docs/how-it-works.md),
# named here.
png_of "$out/cutting_plane_cut_depth.png" "$out/cutting_plane_depth_difference.png" \
    "$out/cutting_plane_whole_depth.png" -compose difference -composite -auto-level
convert "$out/cutting_plane_whole_depth.png" -format %c histogram:info:- |
    sed -n 's/^ *[0-9]*: ( *\([0-9]*\),.*$/\1/p' | sort -n |
    awk '{ used[$1] = 1 } END { for (g = 40; g <= 255; ++g) if (!used[g]) s = s " " g
        print "grey levels the cut-off depth picture skips:" (s == "" ? " none" : s) }'
ls "$out"
