# Where stencil_mirror's camera puts points of the scene on the 800 x 600
# client area. Input: lines "x y z" in scene units; output: lines "X Y" in
# pixels, y down. Variables: heading (degrees) and radius, as the mouse set
# them. The eye circles (0, 2, 0) at height 2 + radius / 2 and looks at it;
# 54 degrees of vertical view.
function dot(ax, ay, az, bx, by, bz) { return ax * bx + ay * by + az * bz }
BEGIN {
    # The camera's own degree factor (3.14195 / 180), not pi / 180.
    theta = (heading - 90) * 0.017455277777777778
    ex = radius * sin(theta); ey = 2 + radius * 0.5; ez = radius * cos(theta)
    fx = -ex; fy = 2 - ey; fz = -ez
    n = sqrt(dot(fx, fy, fz, fx, fy, fz)); fx /= n; fy /= n; fz /= n
    sx = -fz; sy = 0; sz = fx                  # forward x up
    n = sqrt(sx * sx + sz * sz); sx /= n; sz /= n
    ux = sy * fz - sz * fy; uy = sz * fx - sx * fz; uz = sx * fy - sy * fx
    pi = 3.141592653589793
    tan_half = sin(27 * pi / 180) / cos(27 * pi / 180)
}
NF == 3 {
    dx = $1 - ex; dy = $2 - ey; dz = $3 - ez
    depth = dot(fx, fy, fz, dx, dy, dz)
    x_ndc = dot(sx, sy, sz, dx, dy, dz) / (depth * tan_half * 800 / 600)
    y_ndc = dot(ux, uy, uz, dx, dy, dz) / (depth * tan_half)
    printf "%.1f %.1f\n", (x_ndc + 1) * 400, (1 - y_ndc) * 300
}
