#!/bin/sh
# Builds a demo and starts it.
# Usage: scripts/run.sh [depth_compare|cutting_plane|stencil_mirror]
#   (default depth_compare; nothing may follow the name). It first
#   installs, with apt-get, what building and running a demo needs and is
#   missing (scripts/deps.sh --run), then builds the program into build/
#   and starts it from build/bin, where the build also puts the two images
#   stencil_mirror reads, whichever program is built, so that any of them
#   can be started from there afterwards.
# Without a display (DISPLAY unset) it runs the program for a few seconds in
# a display of its own (scripts/with-display.sh) and saves a screenshot.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: $0 [depth_compare|cutting_plane|stencil_mirror]"
program=${1:-depth_compare}
case $program in
depth_compare | cutting_plane | stencil_mirror) ;;
-h | --help)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "run: unexpected argument \"$2\" after the program's name ($usage)" >&2
    exit 2
fi

"$source_dir/scripts/deps.sh" --run

build_dir=$source_dir/build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$jobs" --target "$program" stencil_mirror_images

bin_dir=$build_dir/bin
if [ ! -x "$bin_dir/$program" ]; then
    echo "run: $bin_dir/$program was not built" >&2
    exit 1
fi
# stencil_mirror reads its images from the working directory; the build
# puts them beside the binaries.
cd "$bin_dir"

if [ -n "${DISPLAY:-}" ]; then
    exec "./$program"
fi

shot=$build_dir/$program-screenshot.png
echo "run: no DISPLAY is set, so $program runs in a virtual display of its own"
echo "run: (Xvfb + openbox, scripts/with-display.sh); it is stopped after a few"
echo "run: seconds and a screenshot is saved to $shot"
exec "$source_dir/scripts/with-display.sh" "$source_dir/scripts/screenshots.sh" --in-display \
    "$bin_dir/$program" "$shot"
