#!/bin/bash
# Makes the packages with CPack and checks them as a user would meet them:
#   the .deb of the Linux build: lintian finds no error in it (its
#     warnings are printed); its Depends computed from the programs; a
#     -dbgsym .ddeb beside it; unpacked with dpkg -x into a scratch root:
#     the copyright file, every picture the installed README and
#     docs/how-it-works.md link, a valid menu entry per program named as its
#     window, and the programs run from another folder under Xvfb
#     (stencil_mirror with its textures); in a root that holds only what apt
#     installs with it on an empty system, unpacked and entered with
#     chroot, depth_compare shows its scene, and its message box with SDL2
#     there, its box's text on stderr without (scripts/lib/depends-root.sh);
#   the .zip of the Windows build: its file list (README.txt of its own, no
#     README.md; no debugging information in the .exe files), then unpacked, and
#     stencil_mirror.exe run under Wine from another folder: its window, no
#     message, Escape ends it with 27; depth_compare.exe --help and --bogus
#     show their text in a box, then end with 0 and 2.
# Usage: scripts/check-packages.sh [LINUX_BUILD [WINDOWS_BUILD]]
#   (default build and build-windows; a build that is not there is skipped)
#        scripts/check-packages.sh --depends-root [LINUX_BUILD]
#   makes the .deb and runs only the check of its Depends in a root
# Each package's path is printed; exits non-zero if a check failed.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
depends_only=""
if [ "${1:-}" = --depends-root ]; then
    depends_only=yes
    shift
fi
linux_build=${1:-$source_dir/build}
windows_build=${2:-$source_dir/build-windows}
# Absolute, as the checks run from other folders.
[ -d "$linux_build" ] && linux_build=$(cd "$linux_build" && pwd)
[ -d "$windows_build" ] && windows_build=$(cd "$windows_build" && pwd)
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

# run_lintian DEB: prints lintian's findings; fails on any error (E:).
run_lintian() {
    command -v lintian >/dev/null 2>&1 || { echo "check-packages: no lintian (scripts/deps.sh installs it)" >&2; return 1; }
    findings=$(lintian --allow-root "$1" 2>&1)
    [ -z "$findings" ] || printf '%s\n' "$findings" | sed 's/^/check-packages: lintian: /'
    if printf '%s\n' "$findings" | grep -q '^E: '; then
        echo "check-packages: lintian found errors in the .deb" >&2
        return 1
    fi
}

# expect_links_resolve MARKDOWN...: each picture a page links (![..](path)
# or <img src="path">) and each page it links (.md) is a file, taken
# relative to the page's own folder; the README and how-it-works.md must
# link pictures.
expect_links_resolve() {
    for page in "$@"; do
        [ -f "$page" ] || { echo "check-packages: ${page##*/usr/} is not installed" >&2; return 1; }
        links=$(grep -o -e '](\([^)#]*\)' -e 'src="[^"]*"' "$page" | sed -e 's/^](//' -e 's/^src="//' -e 's/"$//' |
            grep -v -e '^[a-z]*:' | grep -i -e '\.png$' -e '\.gif$' -e '\.jpg$' -e '\.svg$' -e '\.md$')
        case $page in
        */README.md | */how-it-works.md)
            [ -n "$links" ] || { echo "check-packages: ${page##*/usr/} links no picture" >&2; return 1; } ;;
        esac
        for link in $links; do
            [ -f "$(dirname "$page")/$link" ] ||
                { echo "check-packages: ${page##*/usr/} links $link, which is not installed" >&2; return 1; }
        done
    done
}

# expect_menu_entries FOLDER: a valid .desktop file per program, named
# with the program's window title, that starts the program.
expect_menu_entries() {
    for program in depth_compare cutting_plane stencil_mirror; do
        entry=$1/$program.desktop
        [ -f "$entry" ] || { echo "check-packages: no menu entry for $program" >&2; return 1; }
        if command -v desktop-file-validate >/dev/null 2>&1; then
            desktop-file-validate "$entry" || { echo "check-packages: $program.desktop is not valid" >&2; return 1; }
        fi
        title=$(sed -n 's/^const char window_title\[\] = "\(.*\)";$/\1/p' "$source_dir/$program/main.cpp")
        grep -qx "Name=$title" "$entry" && grep -qx "Exec=$program" "$entry" ||
            { echo "check-packages: $program.desktop lacks Name=$title or Exec=$program" >&2; return 1; }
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
    run_lintian "$deb" || return 1
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "check-packages: Depends: $depends"
    # Versioned libc6, libopengl0 and libglx0 (not libgl1) come only from
    # dpkg-shlibdeps; SDL2, loaded only for message boxes and sound, is
    # recommended, not depended on.
    for wanted in 'libc6 (>=' libopengl0 libglx0 libx11-6 libxrandr2; do
        case $depends in
            *"$wanted"*) ;;
            *) echo "check-packages: the .deb's Depends has no $wanted: not computed from the programs" >&2; return 1 ;;
        esac
    done
    case $depends in
        *libsdl2*) echo "check-packages: the .deb depends on SDL2, which the programs load only for boxes" >&2; return 1 ;;
    esac
    recommends=$(dpkg-deb -f "$deb" Recommends)
    case $recommends in
        *libsdl2-2.0-0*) ;;
        *) echo "check-packages: the .deb does not recommend libsdl2-2.0-0 (its message boxes): \"$recommends\"" >&2; return 1 ;;
    esac
    ls "$linux_build"/packages/*-dbgsym_*.ddeb >/dev/null 2>&1 || { echo "check-packages: no -dbgsym .ddeb made" >&2; return 1; }
    dpkg -x "$deb" "$scratch/root" || return 1
    doc=$scratch/root/usr/share/doc/buffer-demos
    [ -f "$doc/copyright" ] || { echo "check-packages: no copyright file" >&2; return 1; }
    expect_links_resolve "$doc/README.md" "$doc"/docs/*.md || return 1
    expect_menu_entries "$scratch/root/usr/share/applications" || return 1
    "$source_dir/scripts/with-display.sh" bash "$source_dir/tests/e2e/image_folders.sh" unpacked "$scratch/root"
}

# The .deb's Depends are enough: depth_compare in a root of them alone.
check_depends_root() {
    deb=$(ls "$linux_build"/packages/*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { echo "check-packages: no .deb made" >&2; return 1; }
    mkdir -p "$scratch/depends-root"
    bash "$source_dir/scripts/lib/depends-root.sh" "$deb" "$scratch/depends-root"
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
        /bin/stencil_mirror.exe /bin/chess.bmp /bin/waterenv.bmp /LICENSE /README.txt || return 1
    [ -z "$(cd "$scratch/zip" && find . -name README.md)" ] || { echo "check-packages: the .zip has the Linux README.md" >&2; return 1; }
    for exe in "$top"bin/*.exe; do
        if grep -q -a '\.debug_info' "$exe"; then
            echo "check-packages: $(basename "$exe") in the .zip is not stripped" >&2
            return 1
        fi
    done
    "$source_dir/scripts/with-display.sh" bash "$0" --run-exe "${top}bin/stencil_mirror.exe" "$windows_build/wineprefix"
}

if [ -n "$depends_only" ]; then
    [ -f "$linux_build/CPackConfig.cmake" ] || { echo "check-packages: no Linux build in $linux_build" >&2; exit 1; }
    deb=$(make_package "$linux_build" DEB) && [ -n "$deb" ] || { echo "check-packages: no .deb made" >&2; exit 1; }
    echo "check-packages: $deb"
    echo "check-packages: Depends: $(dpkg-deb -f "$deb" Depends)"
    check_depends_root || { echo "check-packages: the .deb's Depends FAILED" >&2; exit 1; }
    echo "check-packages: the .deb's Depends passed"
    exit 0
fi
if [ -f "$linux_build/CPackConfig.cmake" ]; then
    check_deb || { echo "check-packages: the .deb FAILED" >&2; status=1; }
    check_depends_root || { echo "check-packages: the .deb's Depends FAILED" >&2; status=1; }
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
