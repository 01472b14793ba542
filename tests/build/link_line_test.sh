#!/bin/sh
# The demos link only what they use: none of them needs the font libraries,
# which only the layer's extras (win32_extras) use. Two views of each binary:
#   needed  its dynamic section (readelf -d), what it loads when it starts;
#   linked  its link command (CMake's link.txt, Makefile builds): a linker
#           that drops unused libraries (--as-needed, the default of some
#           toolchains, not under the sanitizers) hides a wrong link from the
#           first view only.
# The classic program links the extras, and shows that both views see a
# library that is there. No display needed.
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

    link_txt=$(find "$build_dir" -path "*/CMakeFiles/$program.dir/link.txt" | head -n 1)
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
CASES

[ "$failures" -eq 0 ] || exit 1
echo "link lines: the demos need no font library"
