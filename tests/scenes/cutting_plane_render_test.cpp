// The cutting plane scene on real frames: the window in the front face shows
// the yellow sphere against black, with a border of the face around it; with
// the cut off no yellow shows; Space flips the cut in the pass that sees it
// down; a face turned away from the eye shows no hole.
#include <GL/gl.h>

#include <vector>

#include "check.h"
#include "cutting_plane_scene.h"
#include "frame.h"
#include "scene_driver.h"

const char window_title[] = "cutting plane render test";
const PIXELFORMATDESCRIPTOR pixel_format_desc = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};
const SceneHooks scene_hooks = {driver_init, driver_poll, driver_render, NULL, NULL};

static const Rgb cube_front = {61, 122, 184};
static const Rgb yellow = {255, 255, 0};
static const Rgb black = {0, 0, 0};

// Space is down in passes 2 and 3 (two passes: the cut is back on), in
// pass 6 alone (the cut goes off) and in pass 11 (on again).
static bool space_down(int pass)
{
    return pass == 2 || pass == 3 || pass == 6 || pass == 11 || pass == 13;
}

static bool cut_expected(int pass)
{
    if (pass == 2)
        return false;
    if (pass >= 6 && pass < 11)
        return false;
    return pass != 13;
}

static int yellow_pixels(const Frame& frame)
{
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Rgb p = frame.at(x, y);
            count += p.r > 120 && p.g > 120 && p.b < 60;
        }
    return count;
}

static std::vector<unsigned char> turned_away_with_cut;

static void before_poll(int pass)
{
    key_state[VK_SPACE] = space_down(pass) ? 1 : 0;
    // At 120 degrees the cube's +z face points away from the eye.
    if (pass == 12 || pass == 13)
        spin_angle = 119.5f;
}

// Probes along the horizontal line through the centre, at distances in
// pixels: the sphere (radius 5 at 100 units: about 29 pixels), the hole
// around it (half-width 10 at 85 units: about 69 pixels) and the face's
// border (half-width 15: about 104 pixels).
static void check_window_in_face(const Frame& frame, const char* name)
{
    struct Probe {
        int dx, dy;
        Rgb colour;
    };
    static const Probe probes[] = {
        {0, 0, yellow},       {15, 0, yellow},      {-15, 0, yellow},     {0, 15, yellow},
        {45, 0, black},       {-45, 0, black},      {0, 50, black},       {0, -50, black},
        {85, 0, cube_front},  {-85, 0, cube_front}, {0, 85, cube_front},  {0, -85, cube_front},
        {60, 60, black},      {85, 85, cube_front},
    };
    bool all = true;
    for (const Probe& p : probes) {
        Rgb seen = frame.at(400 + p.dx, 300 + p.dy);
        bool ok = near_colour(seen, p.colour, 40);
        all = all && ok;
        CHECK_MSG(ok, "%s at (%d, %d) from the centre: %d %d %d", name, p.dx, p.dy, seen.r, seen.g, seen.b);
    }
    if (!all)
        save_failed_frame(name);
}

static void on_frame(int pass)
{
    char name[64];
    snprintf(name, sizeof name, "cutting_plane_frame_%d", pass);
    Frame frame = read_back_buffer();
    CHECK_MSG(cut_enabled == cut_expected(pass), "frame %d cut %d", pass, (int)cut_enabled);
    int yellow_count = yellow_pixels(frame);

    if (pass == 1) {
        CHECK_MSG(spin_angle == 0.5f, "first frame at %.9g degrees", spin_angle);
        check_window_in_face(frame, name);
    }
    if (pass <= 11) {
        bool cut = cut_expected(pass);
        // With the cut off the sphere never shows.
        bool ok = cut ? yellow_count > 1000 : yellow_count == 0;
        CHECK_MSG(ok, "frame %d (cut %d): %d yellow pixels", pass, (int)cut, yellow_count);
        if (!ok)
            save_failed_frame(name);
    }
    if (pass == 12) {
        CHECK_MSG(yellow_count == 0, "face turned away: %d yellow pixels", yellow_count);
        turned_away_with_cut = frame.rgb;
    }
    if (pass == 13) {
        // The same angle without the cut: the quad was culled, no hole.
        bool same = turned_away_with_cut == frame.rgb;
        CHECK_MSG(same, "the turned-away frames with and without the cut differ");
        if (!same)
            save_failed_frame(name);
    }
}

int main()
{
    scene_script = SceneScript{scene_init, scene_poll, scene_render, 13, before_poll, on_frame};
    CHECK(run_scene() == 27);
    return check_finish();
}
