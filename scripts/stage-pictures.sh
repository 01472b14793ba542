#!/bin/bash
# Makes the pictures of the stages of each frame in docs/how-it-works.md from
# real frames (scripts/lib/pictures.sh): each program is paused with P and
# each stage chosen with Left and Right, as a person would, and the window's
# frame is read for the colour view and, through Tab, for the depth and the
# stencil views. It also writes into the page the raw depth values of a row
# of pixels across the edge of cutting_plane's cut.
#
#   scripts/stage-pictures.sh [BUILD_DIR]    (default: build)
#
# Writes docs/images/stages/<program>_<stage>.png, one row of views a stage,
# captioned as the title names the stage. Needs ImageMagick; runs in a display
# of its own (scripts/with-display.sh).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/images/stages
page=$root/docs/how-it-works.md
. "$root/scripts/lib/pictures.sh"

pictures_made stages

mkdir -p "$out"
rm -f "$out"/*.png
for scene in $pictures_scenes; do
    # One line a picture: shot, stage, stages, the stage's name.
    while IFS=$(printf '\t') read -r shot stage stages name; do
        case $shot in *_colour) ;; *) continue ;; esac
        row=${shot%_colour}
        pictures_strip "$frames" "$scene" "$row" "$out/${scene}_$row.png" "stage $stage/$stages: $name"
    done <"$frames/${scene}_stages.txt"
done

# The depth row: a table of the values, and how far apart the square's and
# the face's depths are over the whole cut, between the page's marks.
table=$frames/depth_row.md
awk -v q="'" '
# Eye distance of a 16-bit window depth, near 1 and far 1000.
function eye(v) { return 1000 / (1000 - 999 * v / 65535) }
$1 == "depth_bits" { bits = $2 }
$1 == "cut_pixels" { cut = $2 }
$1 == "spots" { spots = $2 }
$1 == "row" { row = $2 }
$1 == "angle" { angle = $2 }
$1 == "steps" { steps[++kinds] = ($2 == 0 ? "equal to the face" q "s" : $2 " step" ($2 == 1 ? "" : "s") " less") " at " $3 " pixels" }
$1 == "pixel" {
    line[++pixels] = sprintf("| %d | %d | %.2f | %d | %.2f | %d | %s |", $2, $3, eye($3), $4, eye($4), $3 - $4,
                             $5 ? "drawn" : "not drawn")
}
END {
    printf "The depth buffer has %d bits. Row y = %d of the window (0 at the top), whole frames at angle %s:\n\n", bits, row, angle
    print "| x | cut off: the face | eye distance | cut on: the square, or the face | eye distance | off − on | cube face, cut on |"
    print "|---:|---:|---:|---:|---:|---:|---|"
    for (i = 1; i <= pixels; ++i)
        print line[i]
    printf "\nOver the whole cut, %d pixels, the square" q "s value is", cut
    for (i = 1; i <= kinds; ++i)
        printf "%s %s", i == 1 ? "" : i == kinds ? " and" : ",", steps[i]
    printf "; between the cut" q "s edges the face shows at %d pixels.\n", spots
}
' "$frames/cutting_plane_depth_row.txt" >"$table"
awk -v table="$table" '
/^<!-- end depth row -->$/ { inside = 0 }
!inside { print }
/^<!-- depth row: made by scripts\/stage-pictures.sh -->$/ {
    inside = 1
    found = 1
    while ((getline line < table) > 0)
        print line
}
END { exit found ? 0 : 1 }
' "$page" >"$frames/page.md" || {
    echo "$0: no depth row marks in $page" >&2
    exit 1
}
cmp -s "$frames/page.md" "$page" || cp "$frames/page.md" "$page"
ls "$out"
