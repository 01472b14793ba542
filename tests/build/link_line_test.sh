#!/bin/sh
# The demos link only what they use: none of them needs the font libraries,
# which only the layer's extras (win32_extras) use, nor SDL2, which the layer
# loads only to show a message box; each links the GL vendor library (libGLX)
# itself, so the package's dependencies name it. Two views of each binary:
#   needed  its dynamic section (readelf -d), what it loads when it starts;
#   linked  its link command (CMake's link.txt, Makefile builds): a linker
#           that drops unused libraries (--as-needed, the default of some
#           toolchains, not under the sanitizers) hides a wrong link from the
#           first view only.
# The classic program links the extras, and shows that both views see a
# library that is there. Then everything each demo loads at start (ldd):
# no SDL2, and no audio, D-Bus or systemd library. No display needed.
# Usage: link_line_test.sh BIN_DIR BUILD_DIR
set -u
. "$(dirname "$0")/../support/skip.sh"

[ $# -eq 2 ] || { echo "usage: $0 BIN_DIR BUILD_DIR" >&2; exit 2; }
bin_dir=$1
build_dir=$2
command -v readelf >/dev/null 2>&1 || skip_test "readelf not found"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# check VIEW PROGRAM LIBRARY EXPECTED FOUND
check() {
    [ "$5" = "$4" ] || fail "$2: $3 $1: $5, expected $4"
}

# program          library        in it
while read -r program library expected; do
    binary=$bin_dir/$program
    if [ ! -f "$binary" ]; then
        fail "$binary was not built"
        continue
    fi
    found=no
    readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -q "^$library\.so" && found=yes
    check needed "$program" "$library" "$expected" "$found"

    # The native target's own, not a same-named one of the browser's build
    # inside the build folder.
    link_txt=$(find "$build_dir" -path "*/CMakeFiles/$program.dir/link.txt" -not -path "*/web-pages/*" | head -n 1)
    [ -n "$link_txt" ] || continue
    found=no
    grep -Eq "(/$library\.so|[[:space:]]-l${library#lib})([[:space:]]|$)" "$link_txt" && found=yes
    check linked "$program" "$library" "$expected" "$found"
done <<CASES
depth_compare      libfreetype    no
depth_compare      libfontconfig  no
cutting_plane      libfreetype    no
cutting_plane      libfontconfig  no
stencil_mirror     libfreetype    no
stencil_mirror     libfontconfig  no
classic_program    libfreetype    yes
classic_program    libfontconfig  yes
depth_compare      libSDL2-2.0    no
cutting_plane      libSDL2-2.0    no
stencil_mirror     libSDL2-2.0    no
depth_compare      libGLX         yes
cutting_plane      libGLX         yes
stencil_mirror     libGLX         yes
CASES

if command -v ldd >/dev/null 2>&1; then
    for program in depth_compare cutting_plane stencil_mirror; do
        [ -f "$bin_dir/$program" ] || continue
        loaded=$(ldd "$bin_dir/$program" | awk '{ print $1 }')
        for library in libSDL2 libasound libpulse libdbus libsystemd libsndfile libwayland; do
            if printf '%s\n' "$loaded" | grep -q "^$library"; then
                fail "$program loads $library at start (ldd): $(printf '%s\n' "$loaded" | grep "^$library" | tr '\n' ' ')"
            fi
        done
    done
fi

[ "$failures" -eq 0 ] || exit 1
echo "link lines: the demos need no font library and no SDL2, and load no audio, D-Bus or systemd library"
