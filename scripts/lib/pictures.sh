# shellcheck shell=bash
# The pictures of docs/how-it-works.md come from real frames: each program's
# scene runs in the real shell (buffer_view_test_<program>, which drives it
# with key messages) and chosen frames are read back from the back buffer
# just before they are presented, at set spin angles and camera positions,
# so that every run makes the same bytes. Sourced by scripts/buffer-pictures.sh,
# scripts/stage-pictures.sh and scripts/try-pictures.sh (bash).

pictures_scenes="depth_compare cutting_plane stencil_mirror"

# pictures_frames ROOT BUILD MODE FOLDER: builds the three programs in BUILD
# (configured first where it is not) and runs each in a display of its own
# with MODE (pictures, stages or tries), writing its frames into FOLDER.
pictures_frames() {
    local root=$1 build=$2 mode=$3 folder=$4 scene targets=""
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
    for scene in $pictures_scenes; do
        targets="$targets buffer_view_test_$scene"
    done
    # shellcheck disable=SC2086
    cmake --build "$build" -j4 --target $targets stencil_mirror_images
    for scene in $pictures_scenes; do
        # From the binaries' folder, where the mirror finds its two images.
        (cd "$build/bin" && "$root/scripts/with-display.sh" "./buffer_view_test_$scene" "$mode" "$folder") >/dev/null
    done
}

# pictures_made MODE: pictures_frames for the sourcing script's $root and
# $build into $frames, a folder of its own removed when the script ends.
pictures_made() {
    frames=$(mktemp -d "${TMPDIR:-/tmp}/$1-pictures.XXXXXX")
    trap 'rm -rf "$frames"' EXIT
    pictures_frames "$root" "$build" "$1" "$frames"
}

# png_of IN OUT [OPTION...]: IN, through ImageMagick's OPTIONs, as a PNG
# without time stamps or other metadata: the same frame gives the same file.
png_of() {
    local in=$1 out=$2
    shift 2
    convert "$in" "$@" -strip -define png:exclude-chunks=date,time "$out"
}

# pictures_strip FOLDER SCENE ROW OUT CAPTION: the frames of one row that
# FOLDER holds, FOLDER/SCENE_ROW_<view>.ppm for colour, depth and stencil,
# each at 40 % over its view's name, side by side under CAPTION, as OUT.
pictures_strip() {
    local folder=$1 scene=$2 row=$3 out=$4 caption=$5 font=DejaVu-Sans view frame
    local tiles=()
    for view in colour depth stencil; do
        frame=$folder/${scene}_${row}_$view.ppm
        [ -f "$frame" ] || continue
        tiles+=("(" "$frame" -resize 40% -background white -gravity south -splice 0x18
            -font "$font" -pointsize 12 -fill black -annotate +0+2 "$view" ")")
    done
    png_of "${tiles[0]}" "$out" "${tiles[@]:1}" -bordercolor white -border 3 +append \
        -gravity northwest -splice 0x22 -font "$font" -pointsize 14 -annotate +5+4 "$caption"
}
