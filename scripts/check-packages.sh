#!/bin/bash
# Makes the packages with CPack and checks them as a user would meet them:
#   the .deb of the Linux build: its file list, then unpacked with dpkg -x
#     into a scratch root, whose programs run from another folder under Xvfb
#     (stencil_mirror with its textures);
#   the .zip of the Windows build: its file list, then unpacked, and
#     stencil_mirror.exe run under Wine from another folder: its window, no
#     message, Escape ends it with 27; depth_compare.exe --help and --bogus
#     show their text in a box, then end with 0 and 2.
# Usage: scripts/check-packages.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   (default build and build-windows; a build that is not there is skipped)
# Each package's path is printed; exits non-zero if a check failed.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${1:-$source_dir/build}
windows_build=${2:-$source_dir/build-windows}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0

# expect_listed LISTING PATH...: each PATH ends a line of LISTING.
expect_listed() {
    listing=$1
    shift
    for wanted in "$@"; do
        if ! printf '%s\n' "$listing" | grep -q -- "$wanted\$"; then
            echo "check-packages: $wanted is not in the package" >&2
            return 1
        fi
    done
}

# make_package BUILD GENERATOR: prints the package's path.
make_package() {
    rm -rf "$1/packages"
    (cd "$1" && cpack -G "$2") >"$scratch/cpack-$2.log" 2>&1 || { cat "$scratch/cpack-$2.log" >&2; return 1; }
    ls "$1"/packages/*."$(echo "$2" | tr 'A-Z' 'a-z')" 2>/dev/null | head -n 1
}

check_deb() {
    deb=$(make_package "$linux_build" DEB) && [ -n "$deb" ] || { echo "check-packages: no .deb made" >&2; return 1; }
    echo "check-packages: $deb"
    expect_listed "$(dpkg-deb -c "$deb")" ./usr/bin/depth_compare ./usr/bin/cutting_plane ./usr/bin/stencil_mirror \
        ./usr/share/buffer_demos/chess.bmp ./usr/share/buffer_demos/waterenv.bmp || return 1
    dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "check-packages: the .deb does not depend on SDL2" >&2; return 1; }
    dpkg -x "$deb" "$scratch/root" || return 1
    "$source_dir/scripts/with-display.sh" bash "$source_dir/tests/e2e/image_folders.sh" unpacked "$scratch/root"
}

# Run inside a display: stencil_mirror.exe from the unpacked .zip under Wine.
if [ "${1:-}" = --run-exe ]; then
    . "$source_dir/tests/e2e/lib.sh"
    e2e_setup
    exe=$2
    wine_prefix=$3
    app_cwd=$e2e_work/elsewhere
    mkdir -p "$app_cwd"
    app_start "$source_dir/scripts/wine-run.sh" "$wine_prefix" "$exe"
    win=$(wait_titled "Chapter 12 OpenGL Buffers Example 3: Stencil Buffer" 120) || exit 1
    sleep 2
    [ -z "$(windows_titled stencil_mirror)" ] || fail "a message box is shown: the images were not found"
    app_running || fail "the program ended"
    send_keys "$win" Escape
    expect_exit 27 30
    echo "check-packages: $(basename "$exe") from the .zip ran under Wine"
    # The command line on Windows: the text comes in a message box titled
    # with the program's name; Return dismisses it.
    depth_compare=$(dirname "$exe")/depth_compare.exe
    for case in "--help 0" "--bogus 2"; do
        # shellcheck disable=SC2086
        set -- $case
        app_start "$source_dir/scripts/wine-run.sh" "$wine_prefix" "$depth_compare" "$1"
        box=$(wait_titled depth_compare 120) || exit 1
        send_keys "$box" Return
        expect_exit "$2" 30
        echo "check-packages: depth_compare.exe $1: a box, then exit code $2"
    done
    exit 0
fi

check_zip() {
    zip=$(make_package "$windows_build" ZIP) && [ -n "$zip" ] || { echo "check-packages: no .zip made" >&2; return 1; }
    echo "check-packages: $zip"
    mkdir -p "$scratch/zip"
    (cd "$scratch/zip" && cmake -E tar xf "$zip") || return 1
    top=$(ls -d "$scratch"/zip/*/ | head -n 1)
    expect_listed "$(cd "$scratch/zip" && find . -type f)" /bin/depth_compare.exe /bin/cutting_plane.exe \
        /bin/stencil_mirror.exe /bin/chess.bmp /bin/waterenv.bmp || return 1
    "$source_dir/scripts/with-display.sh" bash "$0" --run-exe "${top}bin/stencil_mirror.exe" "$windows_build/wineprefix"
}

if [ -f "$linux_build/CPackConfig.cmake" ]; then
    check_deb || { echo "check-packages: the .deb FAILED" >&2; status=1; }
else
    echo "check-packages: no Linux build in $linux_build: .deb skipped"
fi
if [ -f "$windows_build/CPackConfig.cmake" ]; then
    check_zip || { echo "check-packages: the .zip FAILED" >&2; status=1; }
else
    echo "check-packages: no Windows build in $windows_build: .zip skipped"
fi
[ $status -eq 0 ] && echo "check-packages: every package passed"
exit $status
