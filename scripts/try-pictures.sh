#!/bin/bash
# Makes the pictures of the experiments in docs/how-it-works.md from real
# frames (scripts/lib/pictures.sh): in each program E is pressed, as a person
# would, until the title names the next experiment, the frame is paused with
# P at the stage pictures' angle and camera (the mirror's stencil test's from
# a nearer, lower camera), and the whole frame is read for the colour view
# and, where the experiment's point is in the depth buffer, through Tab for
# the depth view.
#
#   scripts/try-pictures.sh [BUILD_DIR]    (default: build)
#
# Writes docs/images/try/<program>_<n>.png, n counting the experiments in
# the order E reaches them, captioned as the title names the experiment.
# Needs ImageMagick; runs in a display of its own (scripts/with-display.sh).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/images/try
. "$root/scripts/lib/pictures.sh"

pictures_made tries

mkdir -p "$out"
rm -f "$out"/*.png
for scene in $pictures_scenes; do
    # One line a picture: shot, stage, stages, the stage's name, the experiment.
    while IFS=$(printf '\t') read -r shot _ _ _ experiment; do
        case $shot in *_colour) ;; *) continue ;; esac
        row=${shot%_colour}
        pictures_strip "$frames" "$scene" "$row" "$out/${scene}_$row.png" "try: $experiment"
    done <"$frames/${scene}_tries.txt"
done
ls "$out"
