#!/bin/sh
# What the README says of each program is what the program has: its window
# title (its main.cpp's window_title), which its menu entry (the .desktop
# file's Name) also shows, and every control of its --help (the controls in
# its main.cpp), also named in the Windows package's README.txt. No build, no
# display.
set -u
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cd "$source_dir" || exit 1
failures=0
checked=0

for program in stencil_mirror cutting_plane depth_compare; do
    # The key column: a line of the controls' literal indented by two
    # spaces, up to the two spaces before what it does; "Mouse left, right"
    # names the mouse, "Left, Right" two keys.
    keys=$(sed -n 's/^ *"  \([^ ].*[^ ]\)  .*$/\1/p' "$program/main.cpp" |
        sed 's/^Mouse .*/Mouse/' | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep . | sort -u)
    if [ -z "$keys" ]; then
        echo "FAIL: no controls found in $program/main.cpp: the pattern no longer matches them"
        failures=$((failures + 1))
        continue
    fi
    # The README's section of the program: from its heading to the next.
    section=$(awk -v heading="### $program" '$0 == heading { on = 1; next } /^##/ { on = 0 } on' README.md)
    title=$(sed -n 's/^const char window_title\[\] = "\(.*\)";$/\1/p' "$program/main.cpp")
    checked=$((checked + 1))
    if [ -z "$title" ]; then
        echo "FAIL: no window_title found in $program/main.cpp"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$section" | grep -qF "\"$title\""; then
        echo "FAIL: README.md's $program section does not give its title \"$title\""
        failures=$((failures + 1))
    fi
    menu=$(sed -n 's/^Name=//p' "packaging/$program.desktop")
    if [ "$menu" != "$title" ]; then
        echo "FAIL: $program's menu entry is \"$menu\", its window title \"$title\""
        failures=$((failures + 1))
    fi
    while read -r key; do
        checked=$((checked + 1))
        if ! printf '%s\n' "$section" | grep -qiw -- "$key"; then
            echo "FAIL: README.md's $program section does not name its control $key"
            failures=$((failures + 1))
        fi
        if ! grep -qiw -- "$key" packaging/README-windows.txt; then
            echo "FAIL: packaging/README-windows.txt does not name $program's control $key"
            failures=$((failures + 1))
        fi
    done <<EOF
$keys
EOF
done

[ "$failures" = 0 ] || exit 1
echo "$checked titles and controls, each in the README (and the controls in the Windows README.txt)"
