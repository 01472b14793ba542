# Checks a screenshot of stencil_mirror's client area (ImageMagick's txt:
# format on stdin) against what the start view must show: the camera at
# radius R and heading 0, so the eye is at (-R, 2 + R / 2, 0) looking at
# (0, 2, 0), with the shell's projection (54 degrees, 800 / 600).
#   - outside the floor's outline and the real torus: black;
#   - the floor where neither torus lies: 0.4 x a floor texel over black, so
#     no channel above 0.4 x 255;
#   - the real torus: unblended texels, brighter than any floor-only pixel.
# Pixels within 2 of the outline are not judged. Prints the counts and ends
# with status 1 when a check fails.
function project(x, y, z,   dx, dy, dz, w) {
    dx = x - ex; dy = y - ey; dz = z - ez
    w = fx * dx + fy * dy + fz * dz
    px = 400 + 400 * (cot / aspect) * (sx * dx + sy * dy + sz * dz) / w
    py = 300 - 300 * cot * (ux * dx + uy * dy + uz * dz) / w
    return w
}
# Signed distance of (x, y) from the outline's nearest edge, positive inside.
function inside(x, y,   i, j, d, nearest) {
    nearest = 1e9
    for (i = 0; i < 4; i++) {
        j = (i + 1) % 4
        d = (cx[j] - cx[i]) * (y - cy[i]) - (cy[j] - cy[i]) * (x - cx[i])
        d = orientation * d / sqrt((cx[j] - cx[i]) ^ 2 + (cy[j] - cy[i]) ^ 2)
        if (d < nearest) nearest = d
    }
    return nearest
}
BEGIN {
    aspect = 800 / 600
    cot = 1 / (sin(27 * 3.14159265358979 / 180) / cos(27 * 3.14159265358979 / 180))
    ex = -R; ey = 2 + R / 2; ez = 0
    n = sqrt(R ^ 2 + (R / 2) ^ 2)
    fx = R / n; fy = -(R / 2) / n; fz = 0      # towards (0, 2, 0)
    sx = 0; sy = 0; sz = 1                     # forward x up
    ux = -fy; uy = fx; uz = 0                  # side x forward
    split("-5 5 5 -5", fxs, " "); split("5 5 -5 -5", fzs, " ")
    area = 0
    for (i = 0; i < 4; i++) {
        project(fxs[i + 1], 0, fzs[i + 1]); cx[i] = px; cy[i] = py
    }
    for (i = 0; i < 4; i++) area += cx[i] * cy[(i + 1) % 4] - cx[(i + 1) % 4] * cy[i]
    orientation = area > 0 ? 1 : -1
    # Each torus lies within 3 of its centre: a disc around its image.
    w = project(0, 4, 0); tx = px; ty = py; tr = 300 * cot * 3 / (w - 3) + 3
    w = project(0, -4, 0); mx = px; my = py; mr = 300 * cot * 3 / (w - 3) + 3
}
/^[0-9]/ {
    split($1, at, "[,:]"); x = at[1] + 0.5; y = at[2] + 0.5
    gsub(/[()]/, "", $2); split($2, c, ","); r = c[1]; g = c[2]; b = c[3]
    top = r > g ? r : g; top = top > b ? top : b
    d = inside(x, y)
    near_torus = (x - tx) ^ 2 + (y - ty) ^ 2 <= tr ^ 2
    near_mirror = (x - mx) ^ 2 + (y - my) ^ 2 <= mr ^ 2
    if (near_torus) {
        torus_bright += top > 110
        next
    }
    if (d < -2) {
        outside++
        lit_outside += r + g + b > 6
    } else if (d > 2 && !near_mirror) {
        floor_only++
        too_bright += top > 104
        black_floor += r + g + b <= 6
    }
}
END {
    printf "floor outline (%.0f,%.0f) (%.0f,%.0f) (%.0f,%.0f) (%.0f,%.0f); torus at (%.0f,%.0f) within %.0f\n",
        cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3], tx, ty, tr
    printf "outside: %d of %d lit; floor alone: %d of %d above 0.4 x 255, %d black; torus: %d bright\n",
        lit_outside, outside, too_bright, floor_only, black_floor, torus_bright
    bad = 0
    if (lit_outside > 0) { print "FAIL: pixels outside the floor and the torus are lit"; bad = 1 }
    if (floor_only < 1000 || too_bright > 0 || black_floor > floor_only / 100) {
        print "FAIL: the floor is not 0.4 x its texels over black where no torus lies"; bad = 1
    }
    if (torus_bright < 100) { print "FAIL: no unblended torus where it must be"; bad = 1 }
    exit bad
}
