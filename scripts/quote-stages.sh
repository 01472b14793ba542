#!/bin/bash
# Quotes into docs/how-it-works.md the GL lines of each stage of a frame,
# from the scene's own source. Between
#   <!-- quote: DIR/FILE.cpp stage N -->
#   <!-- end quote -->
# it writes a link to the lines (../DIR/FILE.cpp#LA-LB) and the lines
# themselves, verbatim: those after the previous stage's frame_stage_end mark
# (for stage 1, after the opening brace of scene_render) up to and including
# stage N's mark, blank lines at the start left out. Every stage of a file
# that the page quotes must be quoted.
#
#   scripts/quote-stages.sh [--check] [--root DIR]
#
# --check changes nothing: it names each stage whose quote differs from the
# source and exits with 1 if there is one. --root takes the page and the
# sources from DIR (the default: this repository).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
check=0
while [ $# -gt 0 ]; do
    case $1 in
    --check) check=1 ;;
    --root)
        root=${2:?--root needs a folder}
        shift
        ;;
    *)
        echo "usage: $0 [--check] [--root DIR]" >&2
        exit 2
        ;;
    esac
    shift
done
page=docs/how-it-works.md
[ -f "$root/$page" ] || {
    echo "$0: no $root/$page" >&2
    exit 2
}

new=$(mktemp "${TMPDIR:-/tmp}/quote-stages.XXXXXX")
trap 'rm -f "$new"' EXIT

# Exit codes of the awk program: 0 all quotes as the source has them, 1 one
# or more differ, 2 the page or a source is wrong, 3 a stage is not quoted.
status=0
awk -v root="$root" -v page="$page" -v check="$check" '
function fail(message) {
    printf "%s line %d: %s\n", page, FNR, message > "/dev/stderr"
    broken = 1
}
# Reads DIR/FILE.cpp once: its lines, where scene_render opens and each
# stage mark of it. Returns the number of marks, 0 when there is none.
function load(file,    path, line, count, in_render, n) {
    if (file in marks)
        return marks[file]
    path = root "/" file
    n = 0
    count = 0
    in_render = 0
    while ((getline line < path) > 0) {
        ++n
        text[file, n] = line
        if (line ~ /^void scene_render\(\)/)
            in_render = 1
        if (in_render == 1 && line ~ /{/) {
            start[file] = n + 1
            in_render = 2
        } else if (in_render == 2 && line ~ /^}/)
            in_render = 3
        else if (in_render == 2 && line ~ /frame_stage_end\(/)
            mark[file, ++count] = n
    }
    close(path)
    if (n == 0)
        fail("cannot read " path)
    else if (count == 0)
        fail("no frame_stage_end mark in scene_render of " file)
    marks[file] = count
    return count
}
# The quote of stage N of FILE, as the page must hold it.
function quote(file, n,    first, last, out, i) {
    first = n == 1 ? start[file] : mark[file, n - 1] + 1
    last = mark[file, n]
    while (first < last && text[file, first] ~ /^[ \t]*$/)
        ++first
    out = sprintf("[`%s`, lines %d–%d](../%s#L%d-L%d):\n\n```cpp\n", file, first, last, file, first, last)
    for (i = first; i <= last; ++i)
        out = out text[file, i] "\n"
    return out "```\n"
}
/^<!-- end quote -->$/ {
    if (file == "")
        fail("an end of quote with no quote open")
    else {
        if (held != wanted) {
            printf "%s line %d: the quote of %s stage %d %s\n", page, opened_at, file, stage,
                check ? "differs from the source" : "quoted anew" > "/dev/stderr"
            differs = 1
        }
        printf "%s", wanted
        file = ""
    }
}
file != "" {
    held = held $0 "\n"
    next
}
{ print }
/^<!-- quote: / {
    if (NF != 6 || $4 != "stage" || $5 !~ /^[0-9]+$/ || $6 != "-->") {
        fail("not a quote mark: " $0)
        next
    }
    file = $3
    stage = $5 + 0
    opened_at = FNR
    held = ""
    wanted = ""
    if (load(file) < stage || stage < 1) {
        fail(file " has no stage " stage)
        file = ""
        next
    }
    quoted[file, stage] = 1
    wanted = quote(file, stage)
}
END {
    if (file != "")
        fail("the quote of " file " stage " stage " is not closed")
    for (f in marks)
        for (n = 1; n <= marks[f]; ++n)
            if (!((f, n) in quoted)) {
                printf "%s: stage %d of %s is not quoted\n", page, n, f > "/dev/stderr"
                unquoted = 1
            }
    exit broken ? 2 : unquoted ? 3 : differs ? 1 : 0
}
' "$root/$page" >"$new" || status=$?

[ "$status" != 2 ] || exit 2
if [ "$check" = 1 ]; then
    [ "$status" = 0 ] || echo "scripts/quote-stages.sh quotes the sources as they are" >&2
    [ "$status" = 0 ] || exit 1
    exit 0
fi
if ! cmp -s "$new" "$root/$page"; then
    cp "$new" "$root/$page"
    echo "$page: quotes written"
fi
[ "$status" != 3 ] || exit 1
