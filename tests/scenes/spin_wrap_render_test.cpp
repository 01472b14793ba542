// A scene's spin on real frames, built once for each scene (SPIN_SCENE names
// it): the frame drawn after the angle has been brought back by its period is
// the frame of the angle one period earlier, which no wrap touches (a
// negative angle stands for the angle a period later, which would look the
// same); an angle off by less than a period draws another picture, so the
// comparison does see a wrong period. And from an angle that an unwrapped
// single-precision spin reaches after 17 million frames and sticks at, the
// scene keeps turning by its step.
#include <GL/gl.h>
#include <math.h>
#include <stdlib.h>

#include "check.h"
#include "frame.h"
#include "frame_compare.h"
#include "opengl_pixel_format.h"
#include "scene_driver.h"

#if SPIN_SCENE == 1
#include "fixture_images.h"
#include "stencil_mirror_scene.h"
const char window_title[] = "stencil_mirror spin wrap test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(16, 16, 16);
const double spin_step = 0.2f;
const float test_angle = 123.4f;
const float wrong_period = 180.0f;
static void init_scene()
{
    CHECK(scene_init());
}
static void poll_scene() {}
// Sphere mapping shows every turn of the torus: squares of four colours.
static bool write_images()
{
    return write_test_bmp("waterenv.bmp", 64, 64,
                          [](int x, int y) {
                              int square = (x / 8 + y / 8) % 4;
                              return Rgb{square == 1 ? 250 : 20, square == 2 ? 250 : 20, square == 3 ? 250 : 20};
                          }) &&
           write_test_bmp("chess.bmp", 8, 8, [](int, int) { return Rgb{200, 200, 200}; });
}
#else
#if SPIN_SCENE == 2
#include "cutting_plane_scene.h"
const char window_title[] = "cutting_plane spin wrap test";
const double spin_step = 0.5;
#else
#include "depth_compare_scene.h"
const char window_title[] = "depth_compare spin wrap test";
const double spin_step = 0.3;
#endif
const PIXELFORMATDESCRIPTOR pixel_format_desc = opengl_pixel_format(32, 16, 0);
const float test_angle = 1234.5f;
// A whole turn of the rotation by the angle itself, not of those by half of
// it and by 1.2 times it.
const float wrong_period = 360.0f;
static void init_scene()
{
    scene_init();
}
static void poll_scene()
{
    scene_poll();
}
static bool write_images()
{
    return true;
}
#endif

const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL, NULL};

// Where an unwrapped spin stops: 2^24, whose spacing of 2 no step reaches.
const float stuck_angle = 16777216.0f;

// What each pass sets the angle to before its frame, less the step the
// frame adds: 0 leaves it alone. The first frame, which builds the shapes'
// display lists, is left out.
static float angle_before(int pass)
{
    switch (pass) {
    case 2: return test_angle + spin_period; // wrapped in the frame
    case 3: return test_angle - spin_period; // one period earlier, unwrapped
    case 4: return test_angle - wrong_period;
    case 5: return stuck_angle;
    default: return 0.0f;
    }
}

static Frame wrapped;
static Frame stuck;
static float stuck_drawn;
// The passes whose frames were looked at, a bit each: all of 2 to 6 must be.
static unsigned looked_at;
const unsigned all_looked_at = 0x7C;

// Pixels in which some channel differs by more than 24.
static int differing_pixels(const Frame& a, const Frame& b)
{
    return compare_frames(a, b, 24).count;
}

static void before_poll(int pass)
{
    float angle = angle_before(pass);
    if (angle != 0.0f)
        spin_angle = pass == 5 ? angle : (float)(angle - spin_step);
}

static void on_frame(int pass)
{
    Frame frame = read_back_buffer();
    if (!CHECK_MSG(frame.width == 800 && frame.height == 600, "frame %d is %d x %d", pass, frame.width, frame.height))
        return;
    if (pass >= 2 && pass <= 6)
        looked_at |= 1u << pass;
    switch (pass) {
    case 2:
        CHECK_MSG(spin_angle >= 0.0f && spin_angle < spin_period && fabsf(spin_angle - test_angle) < 1e-3f,
                  "drawn at %g after the wrap, expected %g", spin_angle, test_angle);
        wrapped = frame;
        break;
    case 3:
        CHECK(check_frame_matches(frame_name(pass), frame, wrapped, 24, 20));
        break;
    case 4: {
        int differing = differing_pixels(frame, wrapped);
        printf("%g degrees apart: %d pixels differ\n", wrong_period, differing);
        CHECK_MSG(differing > 500, "the frames %g degrees apart differ in only %d pixels", wrong_period, differing);
        break;
    }
    case 5:
        CHECK_MSG(spin_angle >= 0.0f && spin_angle < spin_period, "drawn at %g, not brought back", spin_angle);
        stuck = frame;
        stuck_drawn = spin_angle;
        break;
    case 6: {
        double turned = fmod((double)spin_angle - stuck_drawn + spin_period, spin_period);
        int differing = differing_pixels(frame, stuck);
        printf("the frame after the stuck angle turned by %g degrees, %d pixels differ\n", turned, differing);
        CHECK_MSG(fabs(turned - spin_step) < 1e-3, "turned by %g degrees, expected %g", turned, spin_step);
        CHECK_MSG(differing > 0, "the frame did not change");
        break;
    }
    }
}

int main()
{
    CHECK(write_images());
    scene_script = {init_scene, poll_scene, scene_render, 6, before_poll, on_frame, "spin_wrap"};
    CHECK_MSG(run_scene() == 27, "the run did not end with Escape");
    CHECK_MSG(looked_at == all_looked_at, "frames looked at: 0x%x of passes 2-6 (0x%x)", looked_at, all_looked_at);
    return check_finish();
}
