#!/bin/sh
# Builds the demos and starts one of them.
# Usage: scripts/run.sh [depth_compare|cutting_plane|stencil_mirror]
# Without a display it runs the program in a display of its own
# (scripts/with-display.sh) and saves a screenshot of it.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-depth_compare}
case $program in
depth_compare | cutting_plane | stencil_mirror) ;;
*)
    echo "usage: $0 [depth_compare|cutting_plane|stencil_mirror]" >&2
    exit 2
    ;;
esac

"$source_dir/scripts/deps.sh" --run

build_dir=$source_dir/build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$jobs" --target "$program"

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
