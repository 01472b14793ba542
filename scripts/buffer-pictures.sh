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
# of the two depth pictures, stretched, shows where.
png_of "$out/cutting_plane_cut_depth.png" "$out/cutting_plane_depth_difference.png" \
    "$out/cutting_plane_whole_depth.png" -compose difference -composite -auto-level
ls "$out"
