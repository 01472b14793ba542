# shellcheck shell=bash
# The pictures of docs/how-it-works.md come from real frames: each program's
# scene runs in the real shell (buffer_view_test_<program>, which drives it
# with key messages) and chosen frames are read back from the back buffer
# just before they are presented, at set spin angles and camera positions,
# so that every run makes the same bytes. Sourced by scripts/buffer-pictures.sh
# and scripts/stage-pictures.sh (bash).

pictures_scenes="depth_compare cutting_plane stencil_mirror"

# pictures_frames ROOT BUILD MODE FOLDER: builds the three programs in BUILD
# (configured first where it is not) and runs each in a display of its own
# with MODE (pictures or stages), writing its frames into FOLDER.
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

# png_of IN OUT [OPTION...]: IN, through ImageMagick's OPTIONs, as a PNG
# without time stamps or other metadata: the same frame gives the same file.
png_of() {
    local in=$1 out=$2
    shift 2
    convert "$in" "$@" -strip -define png:exclude-chunks=date,time "$out"
}
