#!/bin/bash
# The wiring of a shipped program, read from the binary as linked: its
# window title, the pixel format it asks for (every field of the
# descriptor) and its table of scene hooks (which hooks are there, and
# which functions they are). gdb stops the program at main, before it opens
# anything, so no display is needed. The entry file is compiled with debug
# information in every build type (add_demo), which gives gdb the types.
# Without gdb the test is skipped (in CI, fails: tests/support/skip.sh).
# Usage: wiring.sh BINARY TITLE COLOUR_BITS STENCIL_BITS HOOKS
#   HOOKS: five words for scene_init, scene_poll, scene_render,
#   scene_mouse_move and scene_shutdown, each the function the entry must
#   point at ("any" for a function of its own) or "none".
set -u
[ $# -eq 5 ] || { echo "usage: $0 BINARY TITLE COLOUR_BITS STENCIL_BITS HOOKS" >&2; exit 2; }
binary=$1
title=$2
colour=$3
stencil=$4
read -r -a hooks <<<"$5"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/skip.sh"
command -v gdb >/dev/null || skip_test "no gdb"

out=$(gdb -nx -batch -ex 'set confirm off' -ex 'break main' -ex run \
    -ex 'print window_title' -ex 'print/d pixel_format_desc' -ex 'print scene_hooks' -ex kill \
    "$binary" </dev/null 2>&1)
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# gdb may take the type from a declaration of unknown size (const char []),
# and then prints the address before the text.
seen_title=$(echo "$out" | sed -n 's/^\$1 = \(0x[0-9a-f]* <window_title> \)\{0,1\}"\(.*\)"$/\2/p')
[ "$seen_title" = "$title" ] || fail "title \"$seen_title\", expected \"$title\""

# Every field of the descriptor, in order, with the value it must have.
fields="nSize=40 nVersion=1 dwFlags=37 iPixelType=0 cColorBits=$colour cRedBits=0 cRedShift=0 cGreenBits=0
cGreenShift=0 cBlueBits=0 cBlueShift=0 cAlphaBits=0 cAlphaShift=0 cAccumBits=0 cAccumRedBits=0
cAccumGreenBits=0 cAccumBlueBits=0 cAccumAlphaBits=0 cDepthBits=16 cStencilBits=$stencil cAuxBuffers=0
iLayerType=0 bReserved=0 dwLayerMask=0 dwVisibleMask=0 dwDamageMask=0"
expected_format="{$(echo $fields | sed 's/=/ = /g; s/ \([a-zA-Z]\)/, \1/g')}"
seen_format=$(echo "$out" | sed -n 's/^\$2 = //p')
[ "$seen_format" = "$expected_format" ] ||
    fail "pixel format $seen_format"$'\n'"      expected     $expected_format"

seen_hooks=$(echo "$out" | sed -n 's/^\$3 = //p')
i=0
for hook in scene_init scene_poll scene_render scene_mouse_move scene_shutdown; do
    value=$(echo "$seen_hooks" | sed -n "s/^.*$hook = \(0x0\|0x[0-9a-f]* <[^>]*>\).*\$/\1/p")
    want=${hooks[$i]}
    case $want in
    none) [ "$value" = 0x0 ] || fail "$hook is $value, expected none" ;;
    any) [ -n "$value" ] && [ "$value" != 0x0 ] || fail "$hook is ${value:-missing}, expected a function" ;;
    *) case $value in *"<$want("*) ;; *) fail "$hook is ${value:-missing}, expected $want" ;; esac ;;
    esac
    i=$((i + 1))
done
if [ $status -ne 0 ]; then
    echo "--- gdb's output:"
    echo "$out"
    exit 1
fi
echo "PASS: $(basename "$binary"): \"$seen_title\", $colour colour, 16 depth, $stencil stencil bits; hooks ${hooks[*]}"
