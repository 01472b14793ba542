#!/bin/bash
# Makes the pictures of docs/how-it-works.md from real frames: each program's
# scene runs in the real shell, the buffer view is cycled with Tab key
# messages, and chosen frames are read back from the back buffer just before
# they are presented (the render tests' read-back), at set spin angles and
# camera positions, so that every run makes the same bytes.
#
#   scripts/buffer-pictures.sh [BUILD_DIR]    (default: build)
#
# Writes docs/images/buffers/<program>_<shot>.png. Needs ImageMagick; runs
# in a display of its own (scripts/with-display.sh).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/images/buffers
scenes="depth_compare cutting_plane stencil_mirror"

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
targets=""
for scene in $scenes; do
    targets="$targets buffer_view_test_$scene"
done
# shellcheck disable=SC2086
cmake --build "$build" -j4 --target $targets stencil_mirror_images

frames=$(mktemp -d "${TMPDIR:-/tmp}/buffer-pictures.XXXXXX")
trap 'rm -rf "$frames"' EXIT
for scene in $scenes; do
    # From the binaries' folder, where the mirror finds its two images.
    (cd "$build/bin" && "$root/scripts/with-display.sh" "./buffer_view_test_$scene" pictures "$frames") >/dev/null
done

mkdir -p "$out"
rm -f "$out"/*.png
for frame in "$frames"/*.ppm; do
    name=$(basename "$frame" .ppm)
    # No time stamps or other metadata: the same frame gives the same file.
    convert "$frame" -strip -define png:exclude-chunks=date,time "$out/$name.png"
done
# The cutting quad's depth lies a hair in front of the face: the difference
# of the two depth pictures, stretched, shows where.
convert "$out/cutting_plane_cut_depth.png" "$out/cutting_plane_whole_depth.png" -compose difference -composite \
    -auto-level -strip -define png:exclude-chunks=date,time "$out/cutting_plane_depth_difference.png"
ls "$out"
