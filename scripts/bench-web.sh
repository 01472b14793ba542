#!/bin/sh
# The browser benchmark. Builds the pages and the clear-and-present ceilings
# (bench/web/ceiling_pages.cmake) into build-web-bench/ (or uses the build
# folder given), then in one headless Chromium, with its animation frames not
# held to a display's rate, opens every page afresh over several interleaved
# rounds and prints per page: frames presented per second (median and spread
# over the rounds), the ratio to the ceiling of the same pixel format (the
# same shell, layer, browser GL and page with a scene that only clears and
# presents) taken within each round, the ratio to the direct page (depth_compare's
# scene in hand-written WebGL 2, bench/web/direct_depth_compare.html, presented
# the same way) within each round, the time from the navigation's start to the
# first frame presented, and the download size: the page, a single file
# holding the JavaScript, the wasm and the data, and the wasm alone.
# Usage: scripts/bench-web.sh [--rounds N] [--seconds S] [--build DIR]
# Exits non-zero when a figure could not be taken.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/lib/bench_options.sh"

# Each row: page, its ceiling, the direct page it is set against (- for none).
pages="clear_swap_32_16_0 clear_swap_32_16_0 -
direct_depth_compare clear_swap_32_16_0 -
depth_compare clear_swap_32_16_0 direct_depth_compare
cutting_plane clear_swap_32_16_0 direct_depth_compare
clear_swap_16_16_16 clear_swap_16_16_16 -
stencil_mirror clear_swap_16_16_16 direct_depth_compare"

if [ -z "$build_dir" ]; then
    build_dir=$source_dir/build-web-bench
    # shellcheck disable=SC2046 # one word a target
    "$source_dir/scripts/web-build.sh" "$build_dir" $(echo "$pages" | cut -d' ' -f1) >/dev/null || exit 1
fi
for tool in chromium /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "bench-web: $tool not found (scripts/deps.sh --web)" >&2; exit 1; }
done
files=""
for page in $(echo "$pages" | cut -d' ' -f1); do
    [ -f "$build_dir/pages/$page.html" ] || { echo "bench-web: $build_dir/pages/$page.html was not built" >&2; exit 1; }
    files="$files $build_dir/pages/$page.html"
done

echo "bench-web: $rounds rounds of ${seconds} s a page, on $(nproc) cores of" \
    "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), in headless $(chromium --version 2>/dev/null |
        head -n 1) (SwiftShader WebGL 2, frame rate not limited); load average $(cut -d' ' -f1-3 /proc/loadavg)"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
# The wrapper runs the browser that $CHROMIUM names, if any, with its flags.
browser=${CHROMIUM:-chromium}
# shellcheck disable=SC2086 # one word a page
BENCH_CHROMIUM=$browser CHROMIUM=$source_dir/bench/web/chromium-uncapped.sh /usr/bin/python3 "$source_dir/bench/web/page_rates.py" \
    --rounds "$rounds" --seconds "$seconds" $files >"$results" || exit 1

awk -v pages="$pages" -f "$source_dir/bench/round_figures.awk" -f /dev/stdin "$results" <<'EOF'
{
    round = $1; page = $2; rest = $0; sub(/^[^ ]* [^ ]* /, "", rest)
    fps[page, round] = field(rest, "fps"); first[page, round] = field(rest, "first_frame_ms")
    ticks[page, round] = field(rest, "ticks_per_s")
    page_bytes[page] = field(rest, "page_bytes"); wasm_bytes[page] = field(rest, "wasm_bytes")
    # The direct pages are plain JavaScript: no wasm.
    if (fps[page, round] <= 0 || first[page, round] == "" || page_bytes[page] <= 0 ||
        (wasm_bytes[page] <= 0 && page !~ /^direct_/)) {
        print "bench-web: " page ", round " round ": " rest; bad = 1
    }
    if (round > rounds) rounds = round
}
END {
    n = split(pages, rows, "\n")
    printf "\n%-21s %18s %20s %9s %8s %19s %12s %10s %10s\n", "page", "frames/s (min-max)", "ceiling", "/ceiling",
        "/direct", "first frame ms", "rAF ticks/s", "page KiB", "wasm KiB"
    for (r = 1; r <= n; r++) {
        split(rows[r], row, " "); p = row[1]; c = row[2]; d = row[3]
        f = ""; s = ""; k = ""; ratio = ""; direct = ""
        for (i = 1; i <= rounds; i++) {
            f = f " " fps[p, i]; s = s " " first[p, i]; k = k " " ticks[p, i]
            ratio = ratio " " (fps[c, i] > 0 ? fps[p, i] / fps[c, i] : 0)
            if (d != "-")
                direct = direct " " (fps[d, i] > 0 ? fps[p, i] / fps[d, i] : 0)
        }
        printf "%-21s %6.0f (%4.0f-%4.0f) %20s %9.2f %8s %6.0f (%4.0f-%4.0f) %12.0f %10.1f %10s\n", p,
            median(f, rounds), lowest(f), highest(f), c == p ? "-" : c, median(ratio, rounds),
            d == "-" ? "-" : sprintf("%.2f", median(direct, rounds)), median(s, rounds), lowest(s), highest(s),
            median(k, rounds), page_bytes[p] / 1024, (wasm_bytes[p] > 0 ? sprintf("%.1f", wasm_bytes[p] / 1024) : "-")
    }
    printf "(medians over %d rounds; ratios are taken within each round; frames/s counts the animation frames\n" \
        "before which the page had presented a new picture; /direct is the ratio to direct_depth_compare,\n" \
        "depth_compare's scene in hand-written WebGL 2 (the same scene for depth_compare only); page KiB is\n" \
        "the whole download: JavaScript, wasm and data in one file)\n", rounds
    exit bad
}
EOF
