#!/bin/sh
# Cross-builds the programs for 64-bit Windows with mingw-w64 and checks that
# each .exe imports system DLLs only.
# Usage: scripts/build-windows.sh [BUILD_DIR [CMAKE_ARG...]]   (default build-windows)
# The folder is configured as the "windows" preset configures it, tests
# included (the Wine tests: ctest --preset windows, or ctest in BUILD_DIR);
# a CMAKE_ARG such as -DDEMOS_TESTS=OFF overrides.
set -eu

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-windows}
[ $# -gt 0 ] && shift

"$source_dir/scripts/windows-deps.sh" build

cmake -S "$source_dir" -B "$build_dir" \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDEMOS_WERROR=ON -DDEMOS_TESTS=ON "$@"
cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)"

bin_dir=$build_dir/bin
programs="depth_compare cutting_plane"
if [ -f "$source_dir/stencil_mirror/stencil_mirror.cmake" ]; then
    programs="$programs stencil_mirror"
fi

status=0
for program in $programs; do
    exe=$bin_dir/$program.exe
    if [ ! -f "$exe" ]; then
        echo "build-windows: $exe was not built" >&2
        status=1
        continue
    fi
    # Anything beyond these means a runtime DLL that a clean Windows lacks.
    foreign=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr 'A-Z' 'a-z' |
        grep -v -x -E 'kernel32\.dll|user32\.dll|gdi32\.dll|opengl32\.dll|glu32\.dll|msvcrt\.dll|api-ms-win-crt-[a-z0-9-]+\.dll|ucrtbase\.dll' || true)
    if [ -n "$foreign" ]; then
        echo "build-windows: $program.exe imports non-system DLLs:" $foreign >&2
        status=1
    fi
done
if [ "${programs#*stencil_mirror}" != "$programs" ]; then
    for image in chess.bmp waterenv.bmp; do
        if [ ! -s "$bin_dir/$image" ]; then
            echo "build-windows: $bin_dir/$image is missing" >&2
            status=1
        fi
    done
fi
[ $status -eq 0 ] && echo "build-windows: built $programs in $bin_dir"
exit $status
