// The depth comparison scene on real frames: the cube hides the sphere under
// GL_LESS and the sphere covers the cube under GL_ALWAYS; Space flips the
// function in the very pass that sees it down; the angle is never reduced.
#include <GL/gl.h>
#include <string.h>

#include <vector>

#include "check.h"
#include "depth_compare_scene.h"
#include "frame.h"
#include "scene_driver.h"

const char window_title[] = "depth compare render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL};

// The lit cube face looking at the eye: (0.2, 0.4, 0.6) x (1 diffuse + 0.2 ambient).
static const Rgb cube_front = {61, 122, 184};
static const Rgb sphere_front = {255, 255, 255};

// Passes with Space down: two in a row (2, 3), then one alone (5).
static bool space_down(int pass)
{
    return pass == 2 || pass == 3 || pass == 5;
}
// The depth function each frame must use, indexed by pass (0 unused).
static const bool less_expected[] = {true, true, false, true, true, false, false, false};

static std::vector<unsigned char> frame_at_40;

static void before_poll(int pass)
{
    key_state[VK_SPACE] = space_down(pass) ? 1 : 0;
    // Frames 8 and 9 are drawn at 400 and at 40 degrees.
    if (pass == 8)
        spin_angle = 399.7f;
    if (pass == 9)
        spin_angle = 39.7f;
}

static void on_frame(int pass)
{
    char name[64];
    snprintf(name, sizeof name, "depth_compare_frame_%d", pass);
    Frame frame = read_back_buffer();
    CHECK(frame.width == 800 && frame.height == 600);
    Rgb centre = frame.at(400, 300);
    GLint depth_function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depth_function);

    if (pass == 1) {
        CHECK_MSG(spin_angle == 0.3f, "first frame at %.9g degrees", spin_angle);
        // The sphere's disc shows around the cube's image, to the right of it.
        Rgb rim = frame.at(400 + 111, 300);
        CHECK_MSG(rim.r > 60 && rim.r == rim.g && rim.g == rim.b, "sphere rim %d %d %d", rim.r, rim.g, rim.b);
    }
    if (pass <= 7) {
        bool less = less_expected[pass];
        CHECK_MSG(depth_function == (less ? GL_LESS : GL_ALWAYS), "frame %d depth function 0x%x", pass,
                  depth_function);
        bool ok = near_colour(centre, less ? cube_front : sphere_front, 12);
        CHECK_MSG(ok, "frame %d centre %d %d %d", pass, centre.r, centre.g, centre.b);
        if (!ok)
            save_failed_frame(name);
    }
    if (pass == 8) {
        CHECK_MSG(spin_angle > 399.9f && spin_angle < 400.1f, "angle %.9g kept past 360", spin_angle);
        frame_at_40 = frame.rgb; // compared below with the frame at 40
    }
    if (pass == 9) {
        // The cube's rotations by half and 1.2 times the angle make 400 and
        // 40 degrees different images, unless the angle was reduced.
        CHECK_MSG(frame_at_40 != frame.rgb, "the frames at 400 and 40 degrees are the same");
        if (frame_at_40 == frame.rgb)
            save_failed_frame(name);
    }
}

int main()
{
    scene_script = SceneScript{scene_init, scene_poll, scene_render, 9, before_poll, on_frame};
    CHECK(run_scene() == 27);
    return check_finish();
}
