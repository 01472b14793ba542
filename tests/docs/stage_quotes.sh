#!/bin/sh
# The GL lines that docs/how-it-works.md quotes for each stage of a frame
# against the scenes' sources (scripts/quote-stages.sh --check): the page as
# it is must match, and in a copy of the page and the sources each change
# below must make the check fail and name the stage it touched. No display.
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$root/scripts/quote-stages.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/stage-quotes.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

fail() {
    echo "FAIL: $*"
    status=1
}

if ! out=$("$tool" --check 2>&1); then
    fail "the page differs from the sources:"
    echo "$out"
fi

mirror=stencil_mirror/mirror_scene.cpp
cut=cutting_plane/cutting_plane_scene.cpp
# Each case: a name, the file changed, the sed script that changes it, and
# what the check must say.
while IFS='|' read -r name file change expected; do
    rm -rf "$work/tree"
    mkdir -p "$work/tree/docs" "$work/tree/stencil_mirror" "$work/tree/cutting_plane" "$work/tree/depth_compare"
    cp "$root/docs/how-it-works.md" "$work/tree/docs/"
    for scene in $mirror $cut depth_compare/depth_compare_scene.cpp; do
        cp "$root/$scene" "$work/tree/$scene"
    done
    sed -i "$change" "$work/tree/$file"
    if out=$("$tool" --check --root "$work/tree" 2>&1); then
        fail "$name: the check passed"
    elif ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
        fail "$name: the check did not say \"$expected\":"
        printf '%s\n' "$out"
    fi
done <<CASES
a quoted line changed|$mirror|s/glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP)/glStencilOp(GL_KEEP, GL_KEEP, GL_INCR)/|$mirror stage 2 differs
a line added above the quotes|$cut|/^void scene_render/i // the render step|$cut stage 1 differs
a stage added|$cut|s/^\( *solid_cube(30.0);\)$/\1\n    frame_stage_end("face");/|stage 4 of $cut is not quoted
CASES

[ "$status" = 0 ] && echo "stage quotes: the page as the sources are, and 3 changes caught"
exit "$status"
