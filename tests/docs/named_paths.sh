#!/bin/sh
# The files and folders that the README and the docs name are there, and
# where a doc places a call or a name in a file ("`gluPerspective(...)`
# (`shell/projection.cpp`)", "`scene_init` (in `stencil_mirror/textures.cpp`)"),
# the file holds it. No build, no display.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir" || exit 1
failures=0
checked=0

docs="README.md CONTRIBUTING.md docs/*.md packaging/*.txt"

# Paths in code spans that start at one of the repository's top folders; a
# span with a placeholder (<what>, NAME, *) names no one path.
top='\(\.ci\|bench\|cmake\|cutting_plane\|depth_compare\|docs\|kit\|packaging\|scripts\|shell\|stencil_mirror\|tests\|tools\|web\|win32\)'
# shellcheck disable=SC2086
paths=$(grep -o '`[^` ]*`' $docs 2>/dev/null | sed -n "s#^\([^:]*\):\`\($top/[^\`]*\)\`\$#\1 \2#p" | sort -u)
while read -r doc path; do
    [ -n "$path" ] || continue
    case $path in *'<'* | *'*'* | *[A-Z][A-Z][A-Z]*) continue ;; esac
    checked=$((checked + 1))
    # A program may be named by its source without the suffix (bench/frame_watch).
    if [ ! -e "$path" ] && [ ! -e "$path.cpp" ]; then
        echo "FAIL: $doc names $path, which is not in the repository"
        failures=$((failures + 1))
    fi
done <<EOF
$paths
EOF

# A name placed in a file: "`name...` (`file`)" or "`name...` (in `file`)".
# shellcheck disable=SC2086
placed=$(grep -o '`[A-Za-z_][A-Za-z0-9_]*[^`]*` (\(in \)\{0,1\}`[^` ]*/[^` ]*`' $docs 2>/dev/null |
    sed 's#^\([^:]*\):`\([A-Za-z_][A-Za-z0-9_]*\)[^`]*` (\(in \)\{0,1\}`\([^`]*\)`$#\1 \2 \4#' | sort -u)
while read -r doc name file; do
    [ -n "$file" ] || continue
    checked=$((checked + 1))
    if [ ! -f "$file" ]; then
        echo "FAIL: $doc places $name in $file, which is not in the repository"
        failures=$((failures + 1))
    elif ! grep -q "\\b$name\\b" "$file"; then
        echo "FAIL: $doc places $name in $file, which does not hold it: $(grep -rlw --include='*.cpp' --include='*.h' "$name" shell stencil_mirror cutting_plane depth_compare kit win32 2>/dev/null | head -n 3 | tr '\n' ' ')"
        failures=$((failures + 1))
    fi
done <<EOF
$placed
EOF

if [ "$checked" -lt 1 ]; then
    echo "FAIL: no path found in the docs: the patterns no longer match them"
    exit 1
fi
[ "$failures" = 0 ] || exit 1
echo "$checked paths and places in the docs, each there"
