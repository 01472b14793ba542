// The orbit camera's state changes and eye positions, without a window.
#include <math.h>

#include "check.h"
#include "stencil_mirror_scene.h"

// The camera's state is global and outlasts a check, so a case that counts moves must start from
// here. camera_eye is not reset; check_eye calls update_camera before it reads it.
static void reset_camera()
{
    last_mouse_x = 0;
    camera_radius = initial_camera_radius;
    camera_heading = 0.0f;
}

static bool near(double a, double b, double tolerance = 1e-4)
{
    return fabs(a - b) <= tolerance;
}

static void check_radius_clamping()
{
    // Values on both sides of each limit, 10 and 100. 65535, the largest 16-bit coordinate, must
    // clamp to 100 and not be taken for -1.
    static const struct {
        int y, radius;
    } cases[] = {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {11, 11}, {57, 57}, {99, 99}, {100, 100}, {101, 100},
                 {600, 100}, {65535, 100}};
    for (const auto& c : cases) {
        reset_camera();
        // x is 0, the same as the last_mouse_x just reset, so the heading must not turn.
        scene_mouse_move(0, c.y);
        CHECK_MSG(camera_radius == c.radius, "y %d: radius %d, expected %d", c.y, camera_radius, c.radius);
        CHECK_MSG(camera_heading == 0.0f, "y %d: a move with x unchanged turned the heading", c.y);
    }
}

// The step follows the sign of the movement only; the first move is compared
// with x = 0.
static void check_heading_steps()
{
    static const struct {
        const char* what;
        int xs[3];
        // How many entries of xs are used; the rest are zero and are not sent as moves.
        int moves;
        // Includes the first move's step from x = 0: {100, 99} gives 4 - 4 = 0, and {5, 3, 1}
        // gives 4 - 4 - 4 = -4.
        float heading;
    } cases[] = {
        {"first move at x 0", {0}, 1, 0.0f},
        {"first move at x 1", {1}, 1, 4.0f},
        {"first move at x 65535", {65535}, 1, 4.0f},
        {"1 pixel right", {100, 101}, 2, 8.0f},
        {"300 pixels right", {100, 400}, 2, 8.0f},
        {"1 pixel left", {100, 99}, 2, 0.0f},
        {"300 pixels left", {400, 100}, 2, 0.0f},
        {"same x", {100, 100, 100}, 3, 4.0f},
        {"right, left, left", {5, 3, 1}, 3, -4.0f},
    };
    for (const auto& c : cases) {
        reset_camera();
        for (int i = 0; i < c.moves; ++i)
            scene_mouse_move(c.xs[i], 50);
        CHECK_MSG(camera_heading == c.heading, "%s: heading %g, expected %g", c.what, camera_heading, c.heading);
        CHECK_MSG(last_mouse_x == c.xs[c.moves - 1], "%s: last_mouse_x %d", c.what, last_mouse_x);
    }
}

// The heading runs on past a full turn: 90 moves of 4 degrees give 360, and the next gives 364
// rather than 4. Multiples of 4 this small are exact in a float, so == is fit here.
static void check_no_wrapping()
{
    reset_camera();
    for (int i = 1; i <= 91; ++i) {
        scene_mouse_move(i, 50);
        if (i == 90)
            CHECK_MSG(camera_heading == 360.0f, "after 90 moves: %g", camera_heading);
    }
    CHECK_MSG(camera_heading == 364.0f, "after 91 moves: %g", camera_heading);
    // The cursor stands at 91, so x = 0 is a left move and x = 1000 a right one, 91 of each.
    for (int i = 0; i < 182; ++i)
        scene_mouse_move(i % 2 == 0 ? 0 : 1000, 50);
    CHECK_MSG(camera_heading == 364.0f, "after 91 rights and 91 lefts: %g", camera_heading);
}

static void check_eye()
{
    // Slightly more than pi / 180. With the exact value the z expected below for heading 0 would
    // be about 0 instead of -0.0017868.
    const double factor = 3.14195 / 180.0;
    static const struct {
        float heading;
        int radius;
    } cases[] = {{0.0f, 10}, {0.0f, 100}, {90.0f, 10}, {90.0f, 37}, {4.0f, 50}, {-364.0f, 20}, {720.0f, 100}};
    for (const auto& c : cases) {
        // Set directly rather than through mouse moves, so the eye is stale until update_camera
        // derives it.
        camera_heading = c.heading;
        camera_radius = c.radius;
        update_camera();
        double theta = (c.heading - 90.0) * factor;
        double r = c.radius;
        // The tolerance grows with the radius, as float rounding does: 1e-4 at radius 10, 1e-3 at
        // 100.
        CHECK_MSG(near(camera_eye[0], r * sin(theta), 1e-5 * r) && near(camera_eye[2], r * cos(theta), 1e-5 * r),
                  "heading %g radius %d: eye x %g z %g", c.heading, c.radius, camera_eye[0], camera_eye[2]);
        // Compared exactly, since halves are exact in a float: radius 37 gives 20.5.
        CHECK_MSG(camera_eye[1] == (float)(2.0 + r / 2), "radius %d: eye height %g", c.radius, camera_eye[1]);
    }

    // Heading 0: theta is just past -90 degrees (the factor is a little
    // above pi / 180), so the eye is a hair to the -z side of -x.
    camera_heading = 0.0f;
    camera_radius = 10;
    update_camera();
    CHECK_MSG(near(camera_eye[0], -10.0, 1e-3) && camera_eye[2] < 0.0f && near(camera_eye[2], -0.0017868, 1e-6),
              "heading 0: eye (%g, %g, %g)", camera_eye[0], camera_eye[1], camera_eye[2]);
    CHECK(camera_eye[1] == 7.0f);
    // Heading 90: exactly on +z.
    camera_heading = 90.0f;
    camera_radius = 100;
    update_camera();
    // theta is exactly 0 here, so sine and cosine are exactly 0 and 1 and no tolerance is needed.
    CHECK_MSG(camera_eye[0] == 0.0f && camera_eye[1] == 52.0f && camera_eye[2] == 100.0f, "heading 90: eye (%g, %g, %g)",
              camera_eye[0], camera_eye[1], camera_eye[2]);
    CHECK(camera_target[0] == 0.0f && camera_target[1] == 2.0f && camera_target[2] == 0.0f);
}

int main()
{
    // Before any mouse move: a radius inside the mouse's range, heading 0.
    CHECK(camera_radius == initial_camera_radius && initial_camera_radius >= 10 && initial_camera_radius <= 100);
    // Has to come before the checks below, which change this state.
    CHECK(camera_heading == 0.0f && last_mouse_x == 0);
    check_radius_clamping();
    check_heading_steps();
    check_no_wrapping();
    check_eye();
    return check_finish();
}
