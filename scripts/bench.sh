#!/bin/sh
# The start-up, memory and frame-rate benchmark. Builds build/ (or uses the
# build directory given), then, in an X server and window manager of its own,
# runs every program over several interleaved rounds and prints per program,
# side by side: frames per second (median and spread over the rounds), the
# ratio to the clear-and-swap ceiling of the same pixel format through the
# same shell and layer, the ratio to the plain peer run just after it, the
# time from exec to the first frame presented, and peak memory (VmHWM); then
# the layer's own cost per pass of the frame loop.
# The bare SDL2 program is the reference for start-up and memory; the glut_
# programs are the same scenes in plain freeglut programs, and each program's
# row also shows its peer's ratio to the ceiling, first frame and VmHWM from
# the same rounds, with a closing line per program saying how they compare.
# Usage: scripts/bench.sh [--rounds N] [--seconds S] [--build DIR]
# Exits non-zero when a figure could not be taken.
set -u

source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/scripts/lib/bench_options.sh"

# Each row: program, its ceiling, its peer (- for none).
programs="sdl_clear_swap clear_swap_32_16_0 -
clear_swap_32_16_0 clear_swap_32_16_0 -
depth_compare clear_swap_32_16_0 glut_depth_compare
glut_depth_compare clear_swap_32_16_0 -
cutting_plane clear_swap_32_16_0 glut_cutting_plane
glut_cutting_plane clear_swap_32_16_0 -
clear_swap_16_16_16 clear_swap_16_16_16 -
stencil_mirror clear_swap_16_16_16 glut_stencil_mirror
glut_stencil_mirror clear_swap_16_16_16 -"

if [ -z "${BENCH_IN_DISPLAY:-}" ]; then
    "$source_dir/scripts/deps.sh" || exit 1
    if [ -z "$build_dir" ]; then
        build_dir=$source_dir/build
        cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
        cmake --build "$build_dir" -j"$(nproc 2>/dev/null || echo 2)" || exit 1
    fi
    echo "bench: $rounds rounds of ${seconds} s a program, on $(nproc) cores of" \
        "$(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), in Xvfb with openbox;" \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)"
    BENCH_IN_DISPLAY=1 exec "$source_dir/scripts/with-display.sh" "$0" --rounds "$rounds" --seconds "$seconds" \
        --build "$build_dir"
fi

bin=$build_dir/bin
for tool in frame_watch layer_pass_cost; do
    if [ ! -x "$bin/$tool" ]; then
        echo "bench: $bin/$tool was not built" >&2
        exit 1
    fi
done
cd "$bin" || exit 1 # stencil_mirror reads its images from here
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# The pointer stays outside every window, so that no program gets mouse
# messages (the mirror's camera stays where it starts).
xdotool mousemove 1279 1023 2>/dev/null

round=1
while [ "$round" -le "$rounds" ]; do
    echo "$programs" | while read -r program ceiling peer; do
        if [ ! -x "./$program" ]; then
            echo "$round $program missing"
            continue
        fi
        line=$(./frame_watch --warm-up 0.5 --measure "$seconds" -- "./$program" 2>&1 | tail -n 1)
        echo "$round $program $line"
    done >>"$results"
    echo "$round layer $(./layer_pass_cost 20000 2>&1 | tail -n 1)" >>"$results"
    round=$((round + 1))
done

awk -v programs="$programs" -f "$source_dir/bench/round_figures.awk" -f /dev/stdin "$results" <<'EOF'
{
    round = $1; program = $2; rest = $0; sub(/^[^ ]* [^ ]* /, "", rest)
    if (program == "layer") {
        idle[round] = field(rest, "idle_pass_us"); message[round] = field(rest, "message_pass_us")
        if (idle[round] == "" || message[round] == "") { print "bench: layer_pass_cost: " rest; bad = 1 }
        next
    }
    fps[program, round] = field(rest, "fps"); first[program, round] = field(rest, "first_frame_ms")
    hwm[program, round] = field(rest, "vm_hwm_kib")
    if (fps[program, round] == "" || first[program, round] == "" || hwm[program, round] <= 0) {
        print "bench: " program ", round " round ": " rest; bad = 1
    }
    if (round > rounds) rounds = round
}
END {
    n = split(programs, rows, "\n")
    printf "\n%-21s %18s %20s %9s %6s %8s %19s %7s %11s %10s %6s %8s\n", "program", "frames/s (min-max)", "ceiling",
        "/ceiling", "peer", "/peer", "first frame ms", "peer", "vs SDL2 ms", "VmHWM MiB", "peer", "vs SDL2"
    for (r = 1; r <= n; r++) {
        split(rows[r], row, " "); p = row[1]; c = row[2]; peer = row[3]
        f = ""; s = ""; h = ""; ratio = ""; ds = ""; dh = ""; vs_peer = ""; peer_ratio = ""; peer_s = ""; peer_h = ""
        for (i = 1; i <= rounds; i++) {
            f = f " " fps[p, i]; s = s " " first[p, i]; h = h " " hwm[p, i] / 1024
            ratio = ratio " " (fps[c, i] > 0 ? fps[p, i] / fps[c, i] : 0)
            if (peer != "-") {
                vs_peer = vs_peer " " (fps[peer, i] > 0 ? fps[p, i] / fps[peer, i] : 0)
                peer_ratio = peer_ratio " " (fps[c, i] > 0 ? fps[peer, i] / fps[c, i] : 0)
                peer_s = peer_s " " first[peer, i]; peer_h = peer_h " " hwm[peer, i] / 1024
            }
            ds = ds " " (first[p, i] - first["sdl_clear_swap", i])
            dh = dh " " (hwm[p, i] - hwm["sdl_clear_swap", i]) / 1024
        }
        printf "%-21s %6.0f (%4.0f-%4.0f) %20s %9.2f %6s %8s %6.0f (%4.0f-%4.0f) %7s %+11.0f %10.1f %6s %+8.1f\n", p,
            median(f, rounds), lowest(f), highest(f), c == p ? "-" : c, median(ratio, rounds),
            peer == "-" ? "-" : sprintf("%.2f", median(peer_ratio, rounds)),
            peer == "-" ? "-" : sprintf("%.2f", median(vs_peer, rounds)), median(s, rounds), lowest(s), highest(s),
            peer == "-" ? "-" : sprintf("%.0f", median(peer_s, rounds)), median(ds, rounds), median(h, rounds),
            peer == "-" ? "-" : sprintf("%.1f", median(peer_h, rounds)), median(dh, rounds)
        if (peer != "-")
            verdicts = verdicts sprintf("  %-15s first frame %s, VmHWM %s, frame-rate ratio %s the peer\n", p,
                median(s, rounds) <= median(peer_s, rounds) ? "no later than" : "later than",
                median(h, rounds) <= median(peer_h, rounds) ? "no more than" : "more than",
                median(ratio, rounds) >= median(peer_ratio, rounds) ? "no lower than" : "lower than")
        if (p == c)
            ceiling_fps[c] = median(f, rounds)
    }
    i = ""; m = ""
    for (r = 1; r <= rounds; r++) { i = i " " idle[r]; m = m " " message[r] }
    frame_us = 1e6 / ceiling_fps["clear_swap_32_16_0"]
    printf "\nlayer cost per pass (poll, translate, dispatch; no drawing): %.2f us with no message, " \
        "%.2f us with a mouse move;\n  %.2f%% and %.2f%% of a clear_swap_32_16_0 frame (%.0f us)\n",
        median(i, rounds), median(m, rounds), 100 * median(i, rounds) / frame_us, 100 * median(m, rounds) / frame_us,
        frame_us
    printf "(medians over %d rounds; ratios and differences are taken within each round; peer: the same figure\n" \
        "of the freeglut peer of the program, in the same rounds)\n", rounds
    printf "\nagainst the peers (medians):\n%s", verdicts
    exit bad
}
EOF
